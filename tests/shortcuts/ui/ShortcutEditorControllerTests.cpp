#include "EditorFixture.h"

#include "look/QuibTheme.h"
#include "look/ui/QuibLook.h"
#include "platform/ui/ApplicationPanel.h"
#include "shortcuts/CatalogError.h"
#include "shortcuts/ui/EditorAddPopup.h"
#include "shortcuts/ui/EditorDestinationField.h"
#include "shortcuts/ui/EditorImageView.h"
#include "support/DesktopEntries.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QTextDocumentFragment>

namespace {

Shortcut withoutDestination(const QString& id, ShortcutKind kind) {
  return {id, id, kind, {}, QStringLiteral("Not configured — choose a destination"), std::nullopt, std::nullopt, true};
}

const QString itemHint =
    QStringLiteral("Remove keeps it in Not Active. Delete is for custom shortcuts only. Save applies your changes.");

}  // namespace

using EditorWindow = EditorFixture;

TEST_F(EditorWindow, AnEmptyCatalogShowsNothingSelectedAndOnlyAdding) {
  open({});
  EXPECT_EQ(editor->window()->windowTitle(), "Edit Shortcuts — Wendle");
  EXPECT_GE(editor->window()->contentSize().width, 860);
  EXPECT_TRUE(rows(true).isEmpty());
  EXPECT_TRUE(rows(false).isEmpty());
  EXPECT_EQ(text("heading"), "No shortcut selected");
  EXPECT_EQ(text("emptyLabel"), "Select a shortcut in either column, or add one.");
  EXPECT_EQ(text("countLabel"), "0 active · 0 not active");
  for (const char* name : {"Remove from Active", "Move selected shortcut up", "Move selected shortcut down",
                           "Activate selected shortcut", "Delete custom shortcut", "Undo shortcut deletion",
                           "Choose custom button image", "Restore default button image"})
    EXPECT_FALSE(button(name)->isEnabled()) << name;
  EXPECT_TRUE(named<EditorAddPopup>("Add shortcut")->isEnabled());
  EXPECT_TRUE(button("Save shortcuts")->isEnabled());
}

TEST_F(EditorWindow, TypingFollowsInTheListAndWebAddressesAreTrimmed) {
  open({custom(1), custom(2)});
  EXPECT_EQ(rows(true), (QStringList{"Custom 1", "Custom 2"}));
  EXPECT_EQ(text("kindLabel"), "Website · Custom");
  EXPECT_EQ(text("emptyLabel"), itemHint);

  typeInto(nameField(), "  ");
  EXPECT_EQ(rows(true).front(), "  ");
  typeInto(nameField(), "");
  EXPECT_EQ(rows(true).front(), "Untitled");
  EXPECT_EQ(editor->draft().items[0].label, "");

  const struct {
    QString typed;
    QString destination;
    QString note;
  } cases[] = {{"  https://wendle.example/a  ", "https://wendle.example/a", "Your configured destination"},
               {"   ", "", "Not configured — choose a destination"}};
  for (const auto& c : cases) {
    typeInto(destinationField(), c.typed);
    EXPECT_EQ(editor->draft().items[0].destination, c.destination);
    EXPECT_EQ(editor->draft().items[0].note, c.note);
  }
}

TEST_F(EditorWindow, RemoveMovesToNotActiveAndActivateSavesAtOnce) {
  open({custom(1), custom(2)});
  typeInto(nameField(), "Renamed");
  press("Remove from Active");
  EXPECT_EQ(status(), "Moved “Renamed” to Not Active. Save to apply.");
  EXPECT_EQ(rows(true), QStringList{"Custom 2"});
  EXPECT_EQ(rows(false), QStringList{"Renamed"});
  EXPECT_EQ(text("countLabel"), "1 active · 1 not active");
  EXPECT_TRUE(store->shortcuts()[0].isActive);

  ASSERT_TRUE(button("Activate selected shortcut")->isEnabled());
  EXPECT_TRUE(button("Activate selected shortcut")->glows());
  press("Activate selected shortcut");
  EXPECT_EQ(status(), "Saved. Shortcut activated and placed on a button.");
  EXPECT_EQ(store->shortcuts()[0].label, "Renamed");
  EXPECT_TRUE(store->shortcuts()[0].isActive);
  EXPECT_FALSE(editor->draft().hasChanges());
  EXPECT_EQ(rows(true), (QStringList{"Renamed", "Custom 2"}));
}

TEST_F(EditorWindow, DeleteSelectsTheNextItemAndUndoBringsItBack) {
  open({stock(), custom(1), custom(2)});
  clickRow(true, 0);
  EXPECT_EQ(text("kindLabel"), "Website · Stock · Permanent");
  EXPECT_FALSE(button("Delete custom shortcut")->isEnabled());

  clickRow(true, 1);
  press("Delete custom shortcut");
  EXPECT_EQ(status(), "Deleted “Custom 1” from this draft. Save to apply, or Undo Delete.");
  EXPECT_EQ(rows(true), (QStringList{"YouTube", "Custom 2"}));
  EXPECT_EQ(nameField()->text(), "Custom 2");
  press("Delete custom shortcut");
  EXPECT_EQ(nameField()->text(), "YouTube");

  press("Undo shortcut deletion");
  EXPECT_EQ(status(), "Deletion undone.");
  EXPECT_EQ(nameField()->text(), "Custom 2");
  press("Undo shortcut deletion");
  EXPECT_EQ(rows(true), (QStringList{"YouTube", "Custom 1", "Custom 2"}));
  EXPECT_FALSE(button("Undo shortcut deletion")->isEnabled());
}

TEST_F(EditorWindow, DeletingTheOnlyShortcutLeavesNothingSelected) {
  open({custom(1, false)});
  press("Delete custom shortcut");
  EXPECT_EQ(editor->selectedIndex(), std::nullopt);
  EXPECT_EQ(text("heading"), "No shortcut selected");
  EXPECT_EQ(text("countLabel"), "0 active · 0 not active");
  EXPECT_TRUE(button("Undo shortcut deletion")->isEnabled());
}

TEST_F(EditorWindow, ArrowsMoveWithinTheirOwnColumn) {
  open({custom(1), custom(2, false), custom(3)});
  EXPECT_FALSE(button("Move selected shortcut up")->isEnabled());
  press("Move selected shortcut down");
  EXPECT_EQ(rows(true), (QStringList{"Custom 3", "Custom 1"}));
  EXPECT_EQ(rows(false), QStringList{"Custom 2"});
  EXPECT_FALSE(button("Move selected shortcut down")->isEnabled());
  press("Move selected shortcut up");
  EXPECT_EQ(rows(true), (QStringList{"Custom 1", "Custom 3"}));
  clickRow(false, 0);
  EXPECT_FALSE(button("Move selected shortcut up")->isEnabled());
  EXPECT_FALSE(button("Move selected shortcut down")->isEnabled());
  EXPECT_TRUE(list(true)->selectedItems().isEmpty());
}

TEST_F(EditorWindow, SaveWritesTheCatalogAndCancelDropsTheDraft) {
  open({custom(1)});
  typeInto(nameField(), "Saved Name");
  press("Cancel shortcut edits");
  EXPECT_FALSE(editor->window()->isVisible());
  EXPECT_EQ(store->shortcuts()[0].label, "Custom 1");

  editor->present();
  EXPECT_EQ(nameField()->text(), "Custom 1");
  typeInto(nameField(), "Saved Name");
  int closes = 0;
  editor->onClose = [&] { ++closes; };
  press("Save shortcuts");
  EXPECT_FALSE(editor->window()->isVisible());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(store->shortcuts()[0].label, "Saved Name");
  const ShortcutCatalogRepository::Loaded reread =
      ShortcutCatalogRepository(store->dataDirectory()).load([] { return ShortcutCatalog{}; }, std::nullopt);
  EXPECT_EQ(reread.catalog.shortcuts[0].label, "Saved Name");
}

TEST_F(EditorWindow, AnInvalidWebAddressShowsTheCatalogsSentenceAndSavesNothing) {
  open({custom(1)});
  typeInto(destinationField(), "https://user:secret@example.com/");
  press("Save shortcuts");
  EXPECT_EQ(status(), "Custom 1 needs a complete HTTP(S) URL without embedded login credentials.");
  EXPECT_TRUE(editor->window()->isVisible());
  EXPECT_EQ(store->shortcuts()[0].destination, "https://example.com/1");
  EXPECT_EQ(editor->draft().items[0].destination, "https://user:secret@example.com/");
}

TEST_F(EditorWindow, ClosingWithChangesAsksOnceAndKeepEditingKeepsTheDraft) {
  open({custom(1)});
  typeInto(nameField(), "Changed");
  QTest::keyClick(nameField(), Qt::Key_Escape);
  ASSERT_NE(sheet(), nullptr);
  pf::Alert* alert = sheet();
  EXPECT_EQ(alert->messageText(), "Discard shortcut changes?");
  EXPECT_EQ(alert->informativeText(), "Your saved shortcuts will stay as they are.");
  ASSERT_EQ(alert->buttons().size(), 2);
  EXPECT_EQ(alert->buttons()[0]->text(), "Keep Editing");
  EXPECT_EQ(alert->buttons()[1]->text(), "Discard Changes");
  editor->window()->performClose();
  EXPECT_EQ(sheet(), alert);

  click(alert->buttons()[0]);
  QCoreApplication::processEvents();
  EXPECT_TRUE(editor->window()->isVisible());
  EXPECT_EQ(editor->draft().items[0].label, "Changed");

  editor->window()->performClose();
  ASSERT_NE(sheet(), nullptr);
  click(sheet()->buttons()[1]);
  QCoreApplication::processEvents();
  EXPECT_FALSE(editor->window()->isVisible());
  EXPECT_EQ(store->shortcuts()[0].label, "Custom 1");
  editor->present();
  EXPECT_EQ(nameField()->text(), "Custom 1");
}

TEST_F(EditorWindow, AddingAFolderThenChoosingItsDestination) {
  open({custom(1)});
  std::optional<ShortcutEditorController::FileRequest> asked;
  QUrl answer;
  editor->openPanel = [&](const ShortcutEditorController::FileRequest& request,
                          ShortcutEditorController::FileChosen chosen) {
    asked = request;
    chosen(answer);
  };
  auto* add = named<EditorAddPopup>("Add shortcut");
  click(add);
  ASSERT_TRUE(add->menu()->isVisible());
  QMenu* menu = add->menu();
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[1]).center());
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(rows(true), (QStringList{"Custom 1", "New Folder"}));
  EXPECT_EQ(editor->window()->focusWidget(), nameField());
  EXPECT_EQ(nameField()->selectedText(), "New Folder");
  EXPECT_EQ(destinationField()->placeholderText(), "Choose a destination…");
  EXPECT_TRUE(button("Choose shortcut destination")->isVisible());

  answer = QUrl::fromLocalFile(test::home() + "/missing");
  press("Choose shortcut destination");
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->title, "Choose folder");
  EXPECT_EQ(asked->prompt, "Choose");
  EXPECT_EQ(asked->choice, pf::OpenPanel::Choice::folder);
  EXPECT_EQ(status(), "This destination is missing. Choose its current location in Settings.");
  EXPECT_EQ(editor->draft().items[1].destination, "");

  QDir(test::home()).mkpath("Music");
  answer = QUrl::fromLocalFile(test::home() + "/Music");
  press("Choose shortcut destination");
  EXPECT_EQ(status(), "Destination selected. Save to apply.");
  EXPECT_EQ(destinationField()->text(), test::home() + "/Music");
  EXPECT_EQ(editor->draft().items[1].note, "Your selected folder");
  press("Save shortcuts");
  EXPECT_EQ(store->shortcuts()[1].destination, test::home() + "/Music");
}

TEST_F(EditorWindow, IconKeysOutsideTheChoicesGetTheirOwnEntry) {
  Shortcut saved = custom(1);
  saved.icon = QStringLiteral("rocket");
  Shortcut pictured = custom(2);
  pictured.icon = QStringLiteral("custom-") + QString(64, u'a');
  open({saved, pictured});
  auto* icons = named<QComboBox>("Shortcut icon");
  EXPECT_EQ(icons->count(), 16);
  EXPECT_EQ(icons->currentText(), "Saved icon: rocket");
  EXPECT_TRUE(button("Restore default button image")->isEnabled());

  clickRow(true, 1);
  EXPECT_EQ(icons->currentText(), "Custom Image");
  EXPECT_EQ(text("emptyLabel"), "Custom image unavailable; showing the default. Choose Image… to replace it.");
  press("Restore default button image");
  EXPECT_EQ(status(), "Default icon selected. Save to apply.");
  EXPECT_EQ(icons->count(), 15);
  EXPECT_EQ(icons->currentText(), "Automatic");
}

TEST_F(EditorWindow, AReadOnlyCatalogLeavesOnlyCancel) {
  const QString directory = ShortcutCatalogRepository::applicationDirectory();
  QDir().mkpath(directory);
  QFile file(directory + "/shortcuts.json");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"schemaVersion": 9, "shortcuts": []})");
  file.close();
  store = std::make_unique<ShortcutStore>(pf::UserDefaults::standard(), directory);
  editor = std::make_unique<ShortcutEditorController>(*store);
  editor->present();
  ASSERT_TRUE(store->catalogNotice());
  EXPECT_EQ(status(), *store->catalogNotice());
  EXPECT_FALSE(button("Save shortcuts")->isEnabled());
  EXPECT_FALSE(named<EditorAddPopup>("Add shortcut")->isEnabled());
  EXPECT_TRUE(button("Cancel shortcut edits")->isEnabled());
  EXPECT_EQ(button("Save shortcuts")->opacity(), 0.35);
}

TEST_F(EditorWindow, AChosenPictureBecomesTheButtonOnSaveAndABadFileSaysWhy) {
  open({custom(1)});
  QUrl answer;
  std::optional<ShortcutEditorController::FileRequest> asked;
  editor->openPanel = [&](const ShortcutEditorController::FileRequest& request,
                          ShortcutEditorController::FileChosen chosen) {
    asked = request;
    chosen(answer);
  };
  QFile text(test::home() + "/notes.png");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();
  answer = QUrl::fromLocalFile(text.fileName());
  press("Choose custom button image");
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->title, "Choose Button Image");
  EXPECT_EQ(asked->prompt, "Use Image");
  EXPECT_EQ(asked->directory, test::home() + "/Pictures");
  EXPECT_EQ(status(), "That image cannot be read or is too large. Choose a PNG, JPEG, HEIC, TIFF, GIF or WebP "
                      "image up to 100 megapixels.");
  EXPECT_FALSE(editor->draft().hasChanges());

  QImage picture(40, 40, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(test::home() + "/red.png"));
  answer = QUrl::fromLocalFile(test::home() + "/red.png");
  press("Choose custom button image");
  EXPECT_EQ(status(), "Image selected. Save to apply.");
  EXPECT_EQ(named<QComboBox>("Shortcut icon")->currentText(), "Custom Image");
  EXPECT_EQ(editor->draft().selectedImages.size(), 1u);
  QTest::keyClick(nameField(), Qt::Key_Return);
  EXPECT_FALSE(editor->window()->isVisible());
  ASSERT_TRUE(store->shortcuts()[0].icon);
  EXPECT_FALSE(store->customImage(store->shortcuts()[0]).isNull());
}

TEST_F(EditorWindow, AFailedActivationPutsTheDraftBack) {
  open({custom(1, false), custom(2)});
  clickRow(false, 0);
  typeInto(nameField(), "Edited");
  std::vector<Shortcut> elsewhere = store->shortcuts();
  elsewhere[1].label = QStringLiteral("Changed elsewhere");
  store->replaceShortcuts(elsewhere);
  press("Activate selected shortcut");
  EXPECT_EQ(status(), CatalogError::conflict().errorDescription());
  EXPECT_EQ(rows(false), QStringList{"Edited"});
  EXPECT_FALSE(editor->draft().items[0].isActive);
  EXPECT_EQ(store->shortcuts()[0].label, "Custom 1");
}

TEST_F(EditorWindow, EveryChoiceInTheRealPanelsTakesEffect) {
  const QString home = test::home();
  test::writeFile(home + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  QDir(home).mkpath("Bilder");
  QDir(home).mkpath("Music");
  QImage picture(40, 40, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(home + "/Bilder/red.png"));
  const QString entry = test::writeDesktopEntry(home + "/apps", "Marker", "true");
  open({withoutDestination("folder", ShortcutKind::folder), withoutDestination("app", ShortcutKind::application)});

  const auto fileDialog = [](QDialog* panel) {
    auto* dialog = qobject_cast<QFileDialog*>(panel);
    EXPECT_TRUE(dialog);
    return dialog;
  };
  const struct {
    int row;
    QString button;
    QString typed;
    QString status;
    std::function<void(QDialog*)> isExpectedPanel;
  } cases[] = {
      {0, "Choose shortcut destination", home + "/Music", "Destination selected. Save to apply.",
       [&](QDialog* panel) {
         QFileDialog* dialog = fileDialog(panel);
         if (!dialog) return;
         EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
         EXPECT_EQ(dialog->directory().absolutePath(), home);  // no Downloads folder here
       }},
      {1, "Choose shortcut destination", entry, "Destination selected. Save to apply.",
       [](QDialog* panel) { EXPECT_TRUE(qobject_cast<pf::ApplicationPanel*>(panel)); }},
      {0, "Choose custom button image", home + "/Bilder/red.png", "Image selected. Save to apply.",
       [&](QDialog* panel) {
         QFileDialog* dialog = fileDialog(panel);
         if (!dialog) return;
         EXPECT_EQ(dialog->directory().absolutePath(), home + "/Bilder");
         EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
         for (const char* pattern : {"*.png", "*.JPG", "*.webp", "*.gif", "*.tiff"})
           EXPECT_TRUE(dialog->selectedNameFilter().contains(pattern)) << pattern;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    clickRow(true, c.row);
    press(c.button);
    const QPointer<QDialog> panel = editor->window()->attachedSheet();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    c.isExpectedPanel(panel);
    auto* name = qobject_cast<QLineEdit*>(panel->focusWidget());
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "");
    // Set at once: typed keys would open the completion popup, which on this
    // platform takes the dialog's activation and makes it rewrite the field.
    name->setText(c.typed);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel || !panel->isVisible(); }, 2000));
    EXPECT_EQ(status(), c.status);
  }
  EXPECT_EQ(editor->draft().items[0].destination, home + "/Music");
  EXPECT_EQ(editor->draft().items[1].destination, entry);
  EXPECT_EQ(named<QComboBox>("Shortcut icon")->currentText(), "Custom Image");
}

// The pictures right under the content view (the header symbols and the
// preview) after each look change, against a window built afresh in that look.
TEST_F(EditorWindow, ALookChangeShowsThePicturesAFreshWindowShows) {
  open({stock()});
  const auto pictures = [](const ShortcutEditorController& shown) {
    std::vector<QImage> drawn;
    const QWidget* content = shown.window()->contentView();
    for (auto* view : content->findChildren<EditorImageView*>(Qt::FindDirectChildrenOnly))
      drawn.push_back(view->grab().toImage());
    return drawn;
  };
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"green", [] { QuibLook::select(QuibColorTheme::green); }},
      {"trim only", [] { QuibLook::selectTrimOnly(true); }},
      {"a custom accent", [] { QuibLook::setCustomColor(pf::Color::sRGB(0.9, 0.3, 0.1, 1), false); }},
      {"a skin", [] { QuibLook::selectSkin(QuibSkin::neonSpace); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    ShortcutEditorController fresh(*store);
    fresh.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.window()));
    const std::vector<QImage> changed = pictures(*editor);
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_TRUE(changed == pictures(fresh));
  }
}

TEST_F(EditorWindow, ALongDestinationShowsBothEndsUntilTheFieldHasTheFocus) {
  const QString deep = "/srv/" + QString("a folder among many/").repeated(12) + "<b>Last</b> & Final";
  Shortcut folder = withoutDestination("folder", ShortcutKind::folder);
  folder.destination = deep;
  Shortcut web = custom(1);
  open({folder, web});
  auto* field = static_cast<EditorDestinationField*>(destinationField());
  const struct {
    int row;
    QString destination;
    bool elided;
  } cases[] = {{0, deep, true}, {1, web.destination, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination.toStdString());
    clickRow(true, c.row);
    nameField()->setFocus();
    const QString shown = field->displayedText();
    EXPECT_EQ(shown != c.destination, c.elided);
    EXPECT_LE(field->fontMetrics().horizontalAdvance(shown), field->width());
    EXPECT_TRUE(shown.startsWith(c.destination.left(4)));
    EXPECT_TRUE(shown.endsWith(c.destination.right(4)));
    EXPECT_EQ(QTextDocumentFragment::fromHtml(field->toolTip()).toPlainText(), c.destination);
    // Drawn as a plain field holding the shortened text would be.
    QLineEdit plain(shown, field->parentWidget());
    plain.setGeometry(field->geometry());
    plain.setFont(field->font());
    plain.setReadOnly(field->isReadOnly());
    plain.setCursorPosition(0);
    EXPECT_EQ(field->grab().toImage(), plain.grab().toImage());
    field->setFocus();
    EXPECT_EQ(field->displayedText(), c.destination);
  }
}
