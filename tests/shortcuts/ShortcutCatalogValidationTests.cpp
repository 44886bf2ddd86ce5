#include "shortcuts/CatalogSupport.h"

#include <gtest/gtest.h>

using test::catalogOf;
using test::messageOf;
using test::shortcut;

namespace {

const QString tooMany = QStringLiteral("Too many shortcuts (maximum 128).");
const QString badID = QStringLiteral("Shortcut IDs must be unique letters, numbers, dashes or underscores.");
const QString badField = QStringLiteral("A shortcut has an invalid label, destination or icon reference.");
const QString badBookmark = QStringLiteral("Invalid folder or application bookmark.");

QString validateMessage(const ShortcutCatalog& catalog) {
  return messageOf([&] { catalog.validate(); });
}

/// The validation message of a one-shortcut catalog after `edit`.
QString messageAfter(const std::function<void(Shortcut&)>& edit) {
  ShortcutCatalog catalog = catalogOf(1);
  edit(catalog.shortcuts[0]);
  return validateMessage(catalog);
}

QString repeated(const QString& piece, int times) { return piece.repeated(times); }

}  // namespace

TEST(CatalogValidation, CountLimitAtItsEdge) {
  EXPECT_EQ(validateMessage(catalogOf(128)), "");
  EXPECT_EQ(validateMessage(catalogOf(129)), tooMany);
  EXPECT_EQ(validateMessage(catalogOf(0)), "");
}

TEST(CatalogValidation, IDRules) {
  EXPECT_TRUE(ShortcutCatalog::validID(repeated("a", 128)));
  EXPECT_FALSE(ShortcutCatalog::validID(repeated("a", 129)));
  EXPECT_TRUE(ShortcutCatalog::validID("Az09_-"));
  for (const char* bad : {"", "a b", "a.b", "caf\xc3\xa9", "a/b", "a\nb"})
    EXPECT_FALSE(ShortcutCatalog::validID(QString::fromUtf8(bad))) << bad;
  // A two-byte letter makes 65 characters 130 bytes.
  EXPECT_FALSE(ShortcutCatalog::validID(repeated("a", 63) + QString::fromUtf8("\xc3\xa9")));

  EXPECT_EQ(messageAfter([](Shortcut& s) { s.id = repeated("a", 128); }), "");
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.id = repeated("a", 129); }), badID);
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.id = ""; }), badID);
  ShortcutCatalog twice = catalogOf(3);
  twice.shortcuts[2].id = twice.shortcuts[0].id;
  EXPECT_EQ(validateMessage(twice), badID);
}

TEST(CatalogValidation, LabelCountsUserPerceivedCharacters) {
  const QString family = QString::fromUtf8("\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7");
  EXPECT_EQ(messageAfter([&](Shortcut& s) { s.label = repeated(family, 100); }), "");
  EXPECT_EQ(messageAfter([&](Shortcut& s) { s.label = repeated(family, 101); }), badField);
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.label = repeated("x", 100); }), "");
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.label = repeated("x", 101); }), badField);
  // Surrounding spaces count: the label is measured untrimmed.
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.label = " " + repeated("x", 99) + " "; }), badField);
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.label = "   "; }), badField);
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.label = QString::fromUtf8("\xe2\x80\x83\n"); }), badField);
}

TEST(CatalogValidation, LabelLineBreaks) {
  for (const char16_t brk : {u'\n', u'\v', u'\f', u'\r', u'\u0085', u'\u2028', u'\u2029'})
    EXPECT_EQ(messageAfter([&](Shortcut& s) { s.label = QStringLiteral("a") + QChar(brk) + "b"; }), badField)
        << int(brk);
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.label = "a\r\nb"; }), badField);
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.label = "a\tb"; }), "");
}

TEST(CatalogValidation, NoteDestinationGroupAndIconLimits) {
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.note = repeated("n", 4096); }), "");
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.note = repeated("n", 4097); }), badField);

  const auto folderOfBytes = [](int bytes) {
    return [bytes](Shortcut& s) {
      s.kind = ShortcutKind::folder;
      s.destination = "/" + repeated("d", bytes - 1);
    };
  };
  EXPECT_EQ(messageAfter(folderOfBytes(16384)), "");
  EXPECT_EQ(messageAfter(folderOfBytes(16385)), badField);
  // Bytes, not characters: 8,192 two-byte letters fill the limit exactly.
  EXPECT_EQ(messageAfter([](Shortcut& s) {
              s.kind = ShortcutKind::folder;
              s.destination = "/" + repeated(QString::fromUtf8("\xc3\xa9"), 8192);
            }),
            badField);
  EXPECT_EQ(messageAfter([](Shortcut& s) {
              s.kind = ShortcutKind::folder;
              s.destination = QStringLiteral("/tmp/a") + QChar(u'\0');
            }),
            badField);

  EXPECT_EQ(messageAfter([](Shortcut& s) { s.group = ""; }), badField);
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.group = " "; }), "");
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.group = repeated("g", 100); }), "");
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.group = repeated("g", 101); }), badField);

  EXPECT_EQ(messageAfter([](Shortcut& s) { s.icon = "custom-icon-2"; }), "");
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.icon = "my icon"; }), badField);
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.icon = ""; }), badField);
}

TEST(CatalogValidation, WebAddresses) {
  for (const char* good : {"https://example.com", "http://example.com/path?q=1#x", "  https://example.com/  ",
                           "HTTPS://Example.com/", "https://example.com:8080/"})
    EXPECT_TRUE(ShortcutCatalog::webURL(good)) << good;
  for (const char* bad : {"", "   ", "https://exa mple.com", "ftp://example.com", "https://", "https:///path",
                          "https://user@example.com", "https://user:secret@example.com", "https://@example.com",
                          "https://:pw@example.com", "example.com", "mailto:a@b.c"})
    EXPECT_FALSE(ShortcutCatalog::webURL(bad)) << bad;
  EXPECT_EQ(ShortcutCatalog::webURL(" https://example.com/a ")->toString(), "https://example.com/a");

  EXPECT_EQ(messageAfter([](Shortcut& s) {
              s.label = " Site ";
              s.destination = "ftp://example.com";
            }),
            " Site  needs a complete HTTP(S) URL without embedded login credentials.");
  EXPECT_EQ(messageAfter([](Shortcut& s) { s.destination = ""; }), "");
}

TEST(CatalogValidation, FileDestinationsMustBeAbsolute) {
  for (ShortcutKind kind : {ShortcutKind::folder, ShortcutKind::application}) {
    for (const char* bad : {"~/Downloads", "Downloads", "https://example.com"})
      EXPECT_EQ(messageAfter([&](Shortcut& s) {
                  s.label = "Place";
                  s.kind = kind;
                  s.destination = bad;
                }),
                "Place needs an absolute file path.");
    EXPECT_EQ(messageAfter([&](Shortcut& s) {
                s.kind = kind;
                s.destination = "";
              }),
              "");
  }
}

TEST(CatalogValidation, Bookmarks) {
  ShortcutCatalog catalog = catalogOf(1);
  catalog.bookmarks["unrelated-key"] = QByteArray(1048576, 'b');
  EXPECT_EQ(validateMessage(catalog), "");
  catalog.bookmarks["unrelated-key"].append('b');
  EXPECT_EQ(validateMessage(catalog), badBookmark);
  catalog.bookmarks = {{"a/b", "x"}};
  EXPECT_EQ(validateMessage(catalog), badBookmark);
  catalog.bookmarks = {{"", "x"}};
  EXPECT_EQ(validateMessage(catalog), badBookmark);
}

TEST(CatalogValidation, VersionComesFirstAndStopsAtTheFirstFailure) {
  ShortcutCatalog catalog = catalogOf(129);
  catalog.schemaVersion = 1;
  auto error = test::catalogErrorOf([&] { catalog.validate(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind(), CatalogError::Case::version);
  EXPECT_EQ(error->versionNumber(), 1);

  // The first broken shortcut decides the message, in list order.
  catalog = catalogOf(3);
  catalog.shortcuts[1].label = "";
  catalog.shortcuts[2].id = "bad id";
  EXPECT_EQ(validateMessage(catalog), badField);
}

TEST(CatalogErrors, DescriptionsWordForWord) {
  EXPECT_EQ(CatalogError::version(3).errorDescription(),
            "Shortcut catalog version 3 is not supported. It was preserved unchanged; use the app version "
            "that created it.");
  EXPECT_EQ(CatalogError::conflict().errorDescription(),
            "The shortcut catalog changed elsewhere. Reopen Wendle before editing it. Nothing was overwritten.");
  EXPECT_EQ(CatalogError::invalid("Sentence.").errorDescription(), "Sentence.");
  EXPECT_STREQ(CatalogError::unavailable(QString::fromUtf8("Caf\xc3\xa9.")).what(), "Caf\xc3\xa9.");
}
