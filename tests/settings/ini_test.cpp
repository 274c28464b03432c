/*
 * Exercises the settings-file reader and writer through a fixture that points every call at
 * Settings.ini inside a fresh temporary folder. Tests write raw bytes with Store, then check what
 * ReadIniSection, ReadIniValue and WriteIniValue give or leave on disk, often byte for byte. Files
 * are windows-1250 unless a byte-order mark names UTF-8 or UTF-16, so UTF-8 keys and values in the
 * calls are matched against windows-1250 bytes in the file. Later groups cover size limits,
 * letter-case rules, keeping line ends, refused or failing writes and files full of garbage.
 */
#include "settings/ini.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/cp1250.h"
#include "settings/profile.h"
#include "support/temp_folder.h"

namespace settings {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

class IniTest : public ::testing::Test {
 protected:
  // The path is built from the fixture's folder on each call, so every test uses the same file
  // name in a folder of its own.
  std::string Ini() const { return folder_.File("Settings.ini"); }
  void Store(const std::string& bytes) const { WriteBytes(Ini(), bytes); }
  // Each call starts from an empty vector, so the result holds only what ReadIniSection put there;
  // another test checks that stale contents are dropped.
  std::vector<IniPair> Section(const std::string& name) const {
    std::vector<IniPair> table;
    ReadIniSection(name, Ini(), table);
    return table;
  }

  // Owns the temporary folder for one test; every path used by the helpers above lies inside it.
  TempFolder folder_;
};

::testing::AssertionResult PairIs(const IniPair& pair, const std::string& key,
                                  const std::string& value) {
  // Prints both pairs on a mismatch, so a failed check shows what was actually read.
  if (pair.KeyText == key && pair.ValueText == value) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << pair.KeyText << ", " << pair.ValueText
                                       << ") instead of (" << key << ", " << value << ")";
}

// --- Section reads -----------------------------------------------------------

TEST_F(IniTest, SectionGivesOnePairPerEntryAndAClosingEmptyPair) {
  // Reading stops at the next header, so C=2 of [next] never appears, and an empty pair closes the
  // table.
  Store("[wagi]\r\nA=1\r\nB=ALL\r\n[next]\r\nC=2\r\n");
  std::vector<IniPair> table = Section("wagi");
  ASSERT_EQ(table.size(), 3u);
  EXPECT_TRUE(PairIs(table[0], "A", "1"));
  EXPECT_TRUE(PairIs(table[1], "B", "ALL"));
  EXPECT_TRUE(PairIs(table[2], "", ""));

  Store("[wagi]\r\nA=1\r\n");
  // Section names match regardless of letter case.
  table = Section("WAGI");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_TRUE(PairIs(table[0], "A", "1"));
  EXPECT_TRUE(PairIs(table[1], "", ""));
}

TEST_F(IniTest, SectionEntrySplitsAtTheFirstAndSecondEquals) {
  // In "a=b=c" the value ends at the second '=', so "c" is dropped; an empty key or an empty value
  // still makes a pair of its own.
  Store("[s]\r\na=b=c\r\na=\r\n=x\r\n");
  std::vector<IniPair> table = Section("s");
  ASSERT_EQ(table.size(), 4u);
  EXPECT_TRUE(PairIs(table[0], "a", "b"));
  EXPECT_TRUE(PairIs(table[1], "a", ""));
  EXPECT_TRUE(PairIs(table[2], "", "x"));
  EXPECT_TRUE(PairIs(table[3], "", ""));
}

TEST_F(IniTest, MissingOrEmptySectionGivesOnlyTheClosingPair) {
  // Prefilled with five stale pairs to show that the table is replaced, not appended to, even when
  // the file does not exist.
  std::vector<IniPair> table(5, IniPair{"old", "old"});
  ReadIniSection("wagi", Ini(), table);  // no file at all
  ASSERT_EQ(table.size(), 1u);
  EXPECT_TRUE(PairIs(table[0], "", ""));

  // A section holding only blank and comment lines, and a section that does not exist, both give
  // just the closing pair.
  Store("[wagi]\r\n\r\n; only a comment\r\n[typy ramek]\r\n0=Ramka 0\r\n");
  EXPECT_EQ(Section("wagi").size(), 1u);
  EXPECT_EQ(Section("parametry").size(), 1u);
}

TEST_F(IniTest, EntryWithoutEqualsBecomesAKeyWithAnEmptyValue) {
  // A bare line is trimmed and kept as a key in the section table, although ReadIniValue treats
  // the same kind of line as no key.
  Store("[s]\r\nA=1\r\n  just words  \r\nB=2\r\n");
  std::vector<IniPair> table = Section("s");
  ASSERT_EQ(table.size(), 4u);
  EXPECT_TRUE(PairIs(table[0], "A", "1"));
  EXPECT_TRUE(PairIs(table[1], "just words", ""));
  EXPECT_TRUE(PairIs(table[2], "B", "2"));
  EXPECT_TRUE(PairIs(table[3], "", ""));
}

TEST_F(IniTest, SectionSkipsBlankAndCommentLinesAndTrimsEntries) {
  // Blank, tab-only and ';' lines are skipped, and keys and values lose surrounding blanks and one
  // pair of quotes, so two pairs plus the closing one remain.
  Store("[s]\r\n\r\n; a comment\r\n  key one =  \"quoted value\"  \r\n\t\r\nk2='x'\r\n");
  std::vector<IniPair> table = Section("s");
  ASSERT_EQ(table.size(), 3u);
  EXPECT_TRUE(PairIs(table[0], "key one", "quoted value"));
  EXPECT_TRUE(PairIs(table[1], "k2", "x"));
}

// Entries of 9 bytes ("kNNN=vvvv") count 10 with their terminator.
std::string NineByteEntries(int count) {
  std::string text = "[big]\r\n";
  for (int i = 0; i < count; ++i) {
    // 1000 + i always has four digits and dropping the first leaves a zero-padded three-digit
    // number, e.g. i = 7 gives "1007", then "007", so every key is 4 bytes and every entry 9.
    std::string number = std::to_string(1000 + i).substr(1);  // 000 to 999
    text += "k" + number + "=vvvv\r\n";
  }
  return text;
}

TEST_F(IniTest, SectionIsCutAtTenThousandCharacters) {
  // 999 entries and one of 9 bytes: 9999 with terminators, which fits with
  // the final NUL.
  Store(NineByteEntries(999) + "last=123\r\n");
  std::vector<IniPair> table = Section("big");
  ASSERT_EQ(table.size(), 1001u);
  EXPECT_TRUE(PairIs(table[999], "last", "123"));
  EXPECT_TRUE(PairIs(table[1000], "", ""));

  // One byte more and the last entry no longer fits: it is lost whole.
  Store(NineByteEntries(999) + "last=1234\r\n");
  // "last=1234" is 10 bytes with its terminator, so 9990 + 10 = 10000 leaves no room for the final
  // NUL; the entry is dropped whole and the table ends with k998.
  table = Section("big");
  ASSERT_EQ(table.size(), 1000u);
  EXPECT_TRUE(PairIs(table[998], "k998", "vvvv"));
  EXPECT_TRUE(PairIs(table[999], "", ""));

  // Far more than fits: whole entries up to the cut, then the closing pair.
  Store(NineByteEntries(1500));
  // The 1000th entry would likewise reach 10000 before the final NUL, so 999 entries survive plus
  // the closing pair.
  table = Section("big");
  ASSERT_EQ(table.size(), 1000u);
  EXPECT_TRUE(PairIs(table[998], "k998", "vvvv"));
}

TEST_F(IniTest, SectionLengthCountsWindows1250Bytes) {
  // 1500 entries of "ą=ść" (4 bytes in the file, 7 in UTF-8) fill 7500 bytes.
  std::string text = "[s]\r\n";
  // Each entry is 4 file bytes plus a terminator, 5 × 1500 = 7500, under the limit; counted as
  // UTF-8 it would be 8 × 1500 = 12000, so all 1501 pairs come back only if length is measured in
  // file bytes.
  for (int i = 0; i < 1500; ++i) text += "\xB9=\x9C\xE6\r\n";
  Store(text);
  std::vector<IniPair> table = Section("s");
  ASSERT_EQ(table.size(), 1501u);
  EXPECT_TRUE(PairIs(table[1499], "ą", "ść"));
}

// --- Value reads -------------------------------------------------------------

TEST_F(IniTest, KeysAndSectionsIgnoreLetterCase) {
  // Section and key are stored in upper case, the key as windows-1250 bytes; lookups in any letter
  // case must find them, accented letters included.
  Store(
      "[GLOWNA]\r\nblock=RAMKA\r\nPR\xCA"
      "DKO\x8C\xC6=19200\r\n");
  EXPECT_EQ(ReadIniValue(Ini(), "glowna", "Block", "x"), "RAMKA");
  EXPECT_EQ(ReadIniValue(Ini(), "Glowna", "BLOCK", "x"), "RAMKA");
  EXPECT_EQ(ReadIniValue(Ini(), "glowna", "prędkość", "x"), "19200");
  EXPECT_EQ(ReadIniValue(Ini(), "glowna", "PRĘDKOŚĆ", "x"), "19200");
  // Written in upper case and read back in lower case, so accented letters must fold both ways in
  // the file's encoding.
  EXPECT_TRUE(WriteIniValue(Ini(), "GŁÓWNA", "ŁĄŻŹŃÓŠŤ", "1"));
  EXPECT_EQ(ReadIniValue(Ini(), "główna", "łążźńóšť", "x"), "1");
  EXPECT_EQ(ReadIniValue(Ini(), "główna", "ß", "x"), "x");
}

TEST_F(IniTest, PresentEmptyValueBeatsTheDefaultAndMissingKeyTrimsIt) {
  Store("[USTAWIENIA]\r\nPUSTY=\r\n");
  // A key that is present with an empty value gives "", not the default.
  EXPECT_EQ(ReadIniValue(Ini(), "USTAWIENIA", "PUSTY", "9600"), "");
  EXPECT_EQ(ReadIniValue(Ini(), "USTAWIENIA", "BRAK", "9600"), "9600");
  // A used default loses its trailing blanks but keeps leading ones: " " becomes "" and "  a b  "
  // becomes "  a b".
  EXPECT_EQ(ReadIniValue(Ini(), "USTAWIENIA", "BRAK", " "), "");
  EXPECT_EQ(ReadIniValue(Ini(), "USTAWIENIA", "BRAK", "  a b  "), "  a b");
  EXPECT_EQ(ReadIniValue(Ini(), "BRAK", "PUSTY", "N"), "N");
}

TEST_F(IniTest, ValueOf98CharactersReadsWholeLongerGivesTheDefault) {
  // 98 characters come back whole; 99 or more make the read give the default instead of a
  // shortened value.
  const std::string v98(98, 'x');
  Store("[s]\r\na=" + v98 + "\r\nb=" + std::string(99, 'y') + "\r\nc=" + std::string(120, 'z') +
        "\r\n");
  EXPECT_EQ(ReadIniValue(Ini(), "s", "a", "d"), v98);
  EXPECT_EQ(ReadIniValue(Ini(), "s", "b", "d"), "d");
  // For an over-long value the default comes back untouched, trailing blanks included, unlike the
  // trimmed default of a missing key.
  EXPECT_EQ(ReadIniValue(Ini(), "s", "c", "d  "), "d  ");  // exactly as given

  // A default of 99 characters or more comes back whole, blanks and all.
  const std::string long_default = std::string(120, 'q') + "  ";
  EXPECT_EQ(ReadIniValue(Ini(), "s", "missing", long_default), long_default);
  const std::string default98 = std::string(98, 'q');
  // Together with the case above: 120 'q' plus two blanks comes back whole, while 98 'q' plus
  // three blanks, 101 characters in all, comes back as the 98, so the cut-off goes by the length
  // without trailing blanks.
  EXPECT_EQ(ReadIniValue(Ini(), "s", "missing", default98 + "   "), default98);
}

TEST_F(IniTest, ValueLengthCountsWindows1250Bytes) {
  // Each 'ę' is one file byte but two UTF-8 bytes, so 98 of them must read whole and 99 give the
  // default, showing that the limit counts file bytes.
  std::string stored98;
  std::string utf8;
  for (int i = 0; i < 98; ++i) {
    stored98 += '\xEA';  // ę
    utf8 += "ę";
  }
  Store("[s]\r\na=" + stored98 + "\r\nb=" + stored98 + "\xEA\r\n");
  EXPECT_EQ(ReadIniValue(Ini(), "s", "a", "d"), utf8);
  EXPECT_EQ(ReadIniValue(Ini(), "s", "b", "d"), "d");
}

TEST_F(IniTest, ValueLosesBlanksAndOnePairOfQuotes) {
  // Surrounding blanks and tabs go first; then one outer pair of matching quotes is removed,
  // keeping what is inside, while a lone or mismatched quote stays as written.
  Store(
      "[s]\r\n"
      "a =  two words \t\r\n"
      "b=\"  kept inside  \"\r\n"
      "c='single'\r\n"
      "d=\"\"\"double\"\"\"\r\n"
      "e=\"unbalanced\r\n"
      "f=\"mixed'\r\n");
  EXPECT_EQ(ReadIniValue(Ini(), "s", "a", ""), "two words");
  EXPECT_EQ(ReadIniValue(Ini(), "s", "b", ""), "  kept inside  ");
  EXPECT_EQ(ReadIniValue(Ini(), "s", "c", ""), "single");
  // Only the outermost pair goes, so two quotes remain at each end.
  EXPECT_EQ(ReadIniValue(Ini(), "s", "d", ""), "\"\"double\"\"");
  EXPECT_EQ(ReadIniValue(Ini(), "s", "e", ""), "\"unbalanced");
  EXPECT_EQ(ReadIniValue(Ini(), "s", "f", ""), "\"mixed'");
}

TEST_F(IniTest, FirstDuplicateKeyAndFirstDuplicateSectionCount) {
  // The first matching key wins over a later one differing only in case, and only the first [s]
  // section is searched, so "only" in the second reads as missing.
  Store("[s]\r\nk=first\r\nK=second\r\n[S]\r\nk=third\r\nonly=later\r\n");
  EXPECT_EQ(ReadIniValue(Ini(), "s", "k", ""), "first");
  EXPECT_EQ(ReadIniValue(Ini(), "s", "only", "none"), "none");

  // The write changes the first matching line and keeps the file's key spelling "k", though the
  // call says "K".
  EXPECT_TRUE(WriteIniValue(Ini(), "s", "K", "new"));
  EXPECT_EQ(ReadBytes(Ini()), "[s]\r\nk=new\r\nK=second\r\n[S]\r\nk=third\r\nonly=later\r\n");
}

TEST_F(IniTest, CommentsBareLinesAndLinesBeforeAnySectionAreNoKeys) {
  // A key before any header, a ';' comment line and a bare word without '=' are none of them keys,
  // even when asked for with the empty section name or with the ';'.
  Store("k=outside\r\n[s]\r\n;k=comment\r\nk\r\n");
  EXPECT_EQ(ReadIniValue(Ini(), "s", "k", "dflt"), "dflt");
  EXPECT_EQ(ReadIniValue(Ini(), "s", ";k", "dflt"), "dflt");
  EXPECT_EQ(ReadIniValue(Ini(), "", "k", "dflt"), "dflt");
}

TEST_F(IniTest, MissingFileReadsAsEmpty) {
  // Reading a file that is not there gives the default and must not create the file.
  EXPECT_EQ(ReadIniValue(Ini(), "USTAWIENIA", "PRĘDKOŚĆ", "9600"), "9600");
  EXPECT_FALSE(testing_support::Exists(Ini()));
}

TEST_F(IniTest, EveryReadSeesTheChangesMadeSinceTheLastOne) {
  Store("[a]\r\nx=1\r\n");
  // Contents change while the size stays the same and the time stamp is set through the helper, so
  // a read cannot rely on size or time to notice a change.
  ASSERT_TRUE(testing_support::SetModifiedLongAgo(Ini(), 100));
  EXPECT_EQ(ReadIniValue(Ini(), "a", "x", ""), "1");
  // Another program's edit: the same size, the same second.
  Store("[a]\r\nx=2\r\n");
  ASSERT_TRUE(testing_support::SetModifiedLongAgo(Ini(), 200));
  EXPECT_EQ(ReadIniValue(Ini(), "a", "x", ""), "2");
  // The program's own write.
  EXPECT_TRUE(WriteIniValue(Ini(), "a", "x", "3"));
  ASSERT_TRUE(testing_support::SetModifiedLongAgo(Ini(), 200));
  EXPECT_EQ(ReadIniValue(Ini(), "a", "x", ""), "3");
  // Replaced by a rename, with the very same size and time.
  WriteBytes(folder_.File("new"), "[a]\r\nx=4\r\n");
  ASSERT_TRUE(testing_support::SetModifiedLongAgo(folder_.File("new"), 200));
  // The rename puts a different file in place with equal size and time, and the next read must
  // still see its contents.
  ASSERT_EQ(rename(folder_.File("new").c_str(), Ini().c_str()), 0);
  EXPECT_EQ(ReadIniValue(Ini(), "a", "x", ""), "4");
}

TEST_F(IniTest, LfOnlyFileAndFileWithoutFinalLineEndRead) {
  // LF-only lines and a last line without a line end both parse; section b gives one pair plus the
  // closing one.
  Store("[a]\nx=1\n[b]\ny=2");
  EXPECT_EQ(ReadIniValue(Ini(), "a", "x", ""), "1");
  EXPECT_EQ(ReadIniValue(Ini(), "b", "y", ""), "2");
  EXPECT_EQ(Section("b").size(), 2u);
}

// --- Writes ------------------------------------------------------------------

TEST_F(IniTest, WriteCreatesAMissingFileWithCrLf) {
  // With no file to learn from, the new file gets CRLF line ends and the key in windows-1250
  // bytes.
  EXPECT_TRUE(WriteIniValue(Ini(), "USTAWIENIA", "PRĘDKOŚĆ", "9600"));
  EXPECT_EQ(ReadBytes(Ini()),
            "[USTAWIENIA]\r\nPR\xCA"
            "DKO\x8C\xC6=9600\r\n");
  EXPECT_EQ(ReadIniValue(Ini(), "USTAWIENIA", "PRĘDKOŚĆ", ""), "9600");
}

TEST_F(IniTest, WriteReplacesTheValueInItsOwnLine) {
  // Only the value of the matching line changes; its key keeps the file's lower-case spelling, and
  // the spaces around '=' elsewhere, the comment and the blank line stay byte for byte.
  const std::string before = "; ustawienia portu\r\n[USTAWIENIA]\r\nNR PORTU = 1\r\n";
  const std::string after = "BITY STOPU=1\r\n\r\n[parametry]\r\nmax=001500\r\n";
  Store(before + "bity danych=8\r\n" + after);
  EXPECT_TRUE(WriteIniValue(Ini(), "USTAWIENIA", "BITY DANYCH", "7"));
  EXPECT_EQ(ReadBytes(Ini()), before + "bity danych=7\r\n" + after);
  EXPECT_EQ(ReadIniValue(Ini(), "USTAWIENIA", "BITY DANYCH", ""), "7");
}

TEST_F(IniTest, WriteAddsANewKeyAfterTheLastEntryOfItsSection) {
  // The new key goes right after y=2, the section's last entry, so the blank line and comment in
  // front of [b] stay with [b]; the comment inside [a] does not end the section.
  Store("[a]\r\nx=1\r\n; note\r\ny=2\r\n\r\n; about b\r\n[b]\r\nz=3\r\n");
  EXPECT_TRUE(WriteIniValue(Ini(), "A", "new", "v"));
  EXPECT_EQ(ReadBytes(Ini()),
            "[a]\r\nx=1\r\n; note\r\ny=2\r\nnew=v\r\n\r\n; about b\r\n[b]\r\nz=3\r\n");

  // In a section with no entries the key goes straight after the header, before the blank line.
  Store("[empty]\r\n\r\n[b]\r\n");
  EXPECT_TRUE(WriteIniValue(Ini(), "empty", "k", "v"));
  EXPECT_EQ(ReadBytes(Ini()), "[empty]\r\nk=v\r\n\r\n[b]\r\n");
}

TEST_F(IniTest, WriteAddsAMissingSectionAtTheEnd) {
  // A missing section is appended after everything, the trailing blank line included, with its
  // header and the entry.
  Store("[a]\r\nx=1\r\n\r\n");
  EXPECT_TRUE(WriteIniValue(Ini(), "wagi", "Waga WP-1", "0"));
  EXPECT_EQ(ReadBytes(Ini()), "[a]\r\nx=1\r\n\r\n[wagi]\r\nWaga WP-1=0\r\n");
}

TEST_F(IniTest, WriteKeepsTheFilesLineEnds) {
  // With LF-only lines every insertion uses LF too: n=v goes after x=1 before the blank line, [c]
  // is appended at the end, and y is replaced in place.
  Store("[a]\nx=1\n\n[b]\ny=2\n");
  EXPECT_TRUE(WriteIniValue(Ini(), "a", "n", "v"));
  EXPECT_TRUE(WriteIniValue(Ini(), "c", "k", "w"));
  EXPECT_TRUE(WriteIniValue(Ini(), "b", "y", "3"));
  EXPECT_EQ(ReadBytes(Ini()), "[a]\nx=1\nn=v\n\n[b]\ny=3\n[c]\nk=w\n");
}

TEST_F(IniTest, WriteToAFileWithoutFinalLineEnd) {
  // An insertion first ends an unterminated last line, with CRLF when the file has no line end to
  // copy; replacing a value on that last line leaves it unterminated.
  Store("[a]\r\nx=1");
  EXPECT_TRUE(WriteIniValue(Ini(), "a", "y", "2"));
  EXPECT_EQ(ReadBytes(Ini()), "[a]\r\nx=1\r\ny=2\r\n");
  Store("[a]");
  EXPECT_TRUE(WriteIniValue(Ini(), "a", "y", "2"));
  EXPECT_EQ(ReadBytes(Ini()), "[a]\r\ny=2\r\n");
  Store("x=1");
  EXPECT_TRUE(WriteIniValue(Ini(), "b", "y", "2"));
  EXPECT_EQ(ReadBytes(Ini()), "x=1\r\n[b]\r\ny=2\r\n");
  Store("[a]\r\nx=1");
  EXPECT_TRUE(WriteIniValue(Ini(), "a", "x", "22"));
  EXPECT_EQ(ReadBytes(Ini()), "[a]\r\nx=22");
}

TEST_F(IniTest, WriteLeavesStrangeBytesOfOtherLinesAlone) {
  // Bytes that are no text, a NUL among them, sit in lines the write does not touch; the result
  // may differ only in x's value.
  const std::string odd = std::string("\x81\x98 bin\0ary \xFF", 13);
  Store("[a]\r\n" + odd + "\r\nx=1\r\n" + odd + "=\x83\r\n");
  EXPECT_TRUE(WriteIniValue(Ini(), "a", "x", "2"));
  EXPECT_EQ(ReadBytes(Ini()), "[a]\r\n" + odd + "\r\nx=2\r\n" + odd + "=\x83\r\n");
}

TEST_F(IniTest, BothSpellingsOfTheFileNameReachOneFile) {
  // The lower-case name must reach the existing Settings.ini for both read and write, and no
  // second file may appear in the folder.
  Store("[USTAWIENIA]\r\nNR PORTU=1\r\n");
  const std::string lower = folder_.File("settings.ini");
  EXPECT_EQ(ReadIniValue(lower, "USTAWIENIA", "NR PORTU", ""), "1");
  EXPECT_TRUE(WriteIniValue(lower, "parametry", "mode", "2"));
  EXPECT_EQ(ReadIniValue(Ini(), "parametry", "mode", ""), "2");
  EXPECT_EQ(folder_.Listing(), "Settings.ini;");
}

TEST_F(IniTest, UnwritableEntriesAreRefusedAndLeaveTheFile) {
  const std::string original = "[a]\r\nx=1\r\n";
  Store(original);
  // Each call would change the file's structure: a line break in a value, '=' in a key, ']' in a
  // section name, a key starting with '[', a NUL in a key; all return false and the file stays as
  // it was.
  EXPECT_FALSE(WriteIniValue(Ini(), "a", "x", "1\r\n[evil]"));
  EXPECT_FALSE(WriteIniValue(Ini(), "a", "k=v", "1"));
  EXPECT_FALSE(WriteIniValue(Ini(), "a]", "x", "1"));
  EXPECT_FALSE(WriteIniValue(Ini(), "a", "[x", "1"));
  EXPECT_FALSE(WriteIniValue(Ini(), "a", std::string("x\0y", 3), "1"));
  EXPECT_EQ(ReadBytes(Ini()), original);
}

TEST_F(IniTest, FailedWritesReportFalseAndLoseNothing) {
  // No such folder.
  EXPECT_FALSE(WriteIniValue(folder_.File("missing/Settings.ini"), "a", "x", "1"));
  // A regular file where the folder should be.
  Store("[a]\r\nx=1\r\n");
  EXPECT_FALSE(WriteIniValue(Ini() + "/set.lng", "a", "x", "1"));
  // A folder where the file should be: it is not replaced.
  ASSERT_EQ(::mkdir(folder_.File("set.lng").c_str(), 0755), 0);
  EXPECT_FALSE(WriteIniValue(folder_.File("set.lng"), "a", "x", "1"));
  EXPECT_EQ(ReadBytes(Ini()), "[a]\r\nx=1\r\n");
  EXPECT_EQ(folder_.Listing(), "Settings.ini;set.lng;");
}

TEST_F(IniTest, FullDiskLeavesTheOldFileWhole) {
  const std::string original = "[USTAWIENIA]\r\nNR PORTU=1\r\nBITY STOPU=1\r\n";
  Store(original);
  pid_t child = ::fork();
  ASSERT_NE(child, -1);
  // The child gets a 1024-byte file-size limit and ignores SIGXFSZ, so writing the 4000-byte value
  // fails with an error instead of ending the process; exit status 0 means the write returned
  // false.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    bool written = WriteIniValue(Ini(), "USTAWIENIA", "NR PORTU", std::string(4000, '7'));
    ::_exit(written ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
  // The original is intact and no temporary file is left in the folder.
  EXPECT_EQ(ReadBytes(Ini()), original);
  EXPECT_EQ(folder_.Listing(), "Settings.ini;");
}

// UTF-8 text in the encoding that a byte-order mark names, the mark first.
std::string Encoded(const std::string& mark, const std::string& utf8) {
  // A UTF-8 mark needs no conversion. Otherwise each code point becomes 16-bit units, big-endian
  // unless the mark is FF FE; points above 0xFFFF split into a pair, e.g. 0x1F600: 0xF600 >> 10 =
  // 0x3D gives 0xD83D, and 0x1F600 & 0x3FF = 0x200 gives 0xDE00.
  if (mark == "\xEF\xBB\xBF") return mark + utf8;
  std::string bytes = mark;
  auto put = [&](char32_t unit) {
    char pair[2] = {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
    if (mark == "\xFF\xFE") std::swap(pair[0], pair[1]);
    bytes.append(pair, 2);
  };
  for (char32_t c : platform::Utf8ToCodePoints(utf8)) {
    if (c < 0x10000) {
      put(c);
    } else {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + (c & 0x3FF));
    }
  }
  return bytes;
}

TEST_F(IniTest, FileWithAByteOrderMarkIsReadAndWrittenInItsOwnEncoding) {
  const std::string head = "[USTAWIENIA]\r\nA=1\r\n[B]\r\n";
  const std::string tail = "K=Ł\r\nŻÓŁW=ж😀\r\nж=3\r\n";  // "ж", "😀": no windows-1250
  // Each mark runs the same checks: windows-1250 results from the read calls, untouched bytes in
  // lines not written, and the file kept in its own encoding.
  for (const std::string mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
    SCOPED_TRACE(testing::PrintToString(mark));
    Store(Encoded(mark, head + tail));
    std::string buffer;
    EXPECT_EQ(GetPrivateProfileString("USTAWIENIA", "A", "9600", &buffer, 100, Ini()), 1u);
    EXPECT_EQ(buffer, "1");
    GetPrivateProfileString("b", "k", "", &buffer, 100, Ini());
    EXPECT_EQ(buffer, "\xA3");
    GetPrivateProfileSection("B", &buffer, 100, Ini());
    // Each character with no windows-1250 form comes out as one '?'; the 16 bytes count the three
    // NUL terminators.
    EXPECT_EQ(buffer, std::string("K=\xA3\0\xAF\xD3\xA3W=??\0?=3\0", 16));
    GetPrivateProfileString("B", "?", "none", &buffer, 100, Ini());
    EXPECT_EQ(buffer, "none");  // "?" is no name for "ж"
    EXPECT_TRUE(WritePrivateProfileString("USTAWIENIA", "A", "2", Ini()));
    // Rewriting A leaves the lines with characters outside windows-1250 exactly as they were,
    // still in the mark's encoding.
    EXPECT_EQ(ReadBytes(Ini()), Encoded(mark, "[USTAWIENIA]\r\nA=2\r\n[B]\r\n" + tail));
    EXPECT_TRUE(WriteIniValue(Ini(), "b", "żółw", "ść"));
    EXPECT_EQ(ReadIniValue(Ini(), "B", "ŻÓŁW", ""), "ść");
    EXPECT_EQ(ReadBytes(Ini()),
              Encoded(mark, "[USTAWIENIA]\r\nA=2\r\n[B]\r\nK=Ł\r\nŻÓŁW=ść\r\nж=3\r\n"));

    // UTF-16 of an odd length, or with a lone surrogate, cannot be read.
    if (mark.size() != 2) continue;
    // Three bytes after a two-byte mark give an odd length; the other body holds high surrogates
    // with no low one after them.
    for (const std::string& body : {std::string("[\0\0", 3), std::string("\xD8\xD8\xD8\xD8")}) {
      Store(mark + body);
      EXPECT_EQ(ReadIniValue(Ini(), "USTAWIENIA", "A", "d"), "d");
      EXPECT_FALSE(WriteIniValue(Ini(), "USTAWIENIA", "A", "2"));
      EXPECT_EQ(ReadBytes(Ini()), mark + body);
    }
  }
}

// --- Robustness --------------------------------------------------------------

TEST_F(IniTest, GarbageFilesReadWithoutHarm) {
  // Half a megabyte without a line end is one huge line; the NULs and the "[s]" after them belong
  // to it, so the header found is the later one.
  std::string garbage(1 << 19, 'a');  // one line of half a megabyte
  garbage += std::string("\0\0[s]\0\r\n[s]\r\nk=v\0w\r\n\x81\x8D\x90=\x98\r\n[", 28);
  Store(garbage);
  // The NUL inside the value reads as '?'.
  EXPECT_EQ(ReadIniValue(Ini(), "s", "k", ""), "v?w");
  EXPECT_EQ(ReadIniValue(Ini(), "s", "ж", "d"), "d");  // no windows-1250 letter
  std::vector<IniPair> table = Section("s");
  // Two entries plus the closing pair.
  ASSERT_EQ(table.size(), 3u);
  EXPECT_TRUE(PairIs(table[0], "k", "v?w"));
  EXPECT_EQ(table[1].ValueText, "?");  // 0x98 is no windows-1250 character
  EXPECT_TRUE(WriteIniValue(Ini(), "s", "k", "1"));
  EXPECT_EQ(ReadIniValue(Ini(), "s", "k", ""), "1");
  // "v\0w" is replaced by "1", three bytes by one, so the file shrinks by exactly 2 and every
  // other byte, the huge line included, is kept.
  EXPECT_EQ(ReadBytes(Ini()).size(), garbage.size() - 2);
}

}  // namespace
}  // namespace settings
