// Start-up of the main window and its closing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "settings/language.h"
#include "support/child_process.h"
#include "support/main_window_entries.h"
#include "toolkit/description.h"
#include "ui/app.h"
#include "ui/pictures.h"
#include "ui_test_support.h"

namespace ui_test {
namespace {

using StartupTest = WindowTest;

// After start, set.lng has two sections in this order, glowna then Formatki. glowna holds every
// main-window entry from MainWindowEntries, and Formatki holds only the window caption. No message
// box is shown along the way.
TEST_F(StartupTest, FreshLanguageFileGetsTheKeysInWindowOrderThenTheWindowCaption) {
  WriteSettings("ramka=0\r\nmode=0\r\nmax=001500\r\n");
  Start();
  const std::string lng = ReadFile("set.lng");
  EXPECT_EQ(SectionsOf(lng), (std::vector<std::string>{"glowna", "Formatki"}));
  std::vector<std::string> keys;
  for (const auto& [key, text] : testing_support::MainWindowEntries()) {
    keys.push_back(key);
    // Read back without their trailing blanks ("CR").
    EXPECT_EQ(settings::ReadIniValue(folder_.File("set.lng"), "glowna", key, "?"),
              text.substr(0, text.find_last_not_of(' ') + 1))
        << key;
  }
  // The collected keys must equal the file's keys in sequence, so a missing, extra or reordered
  // entry fails here, not only a wrong text.
  EXPECT_EQ(KeysOf(lng, "glowna"), keys);
  EXPECT_EQ(KeysOf(lng, "Formatki"), std::vector<std::string>{"glowna"});
  // The C++ literal holds a single backslash, so the stored caption reads Konwerter - C\I.
  EXPECT_EQ(settings::ReadIniValue(folder_.File("set.lng"), "Formatki", "glowna", "?"),
            "Konwerter - C\\I");
  // boxes collects every message box shown; empty means start-up raised none.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StartupTest, FreshLanguageFileShowsDesignCaptionsExceptTheSharedKeys) {
  WriteSettings("ramka=0\r\n");
  Start();
  EXPECT_EQ(form().Caption(), "Konwerter - C\\I");
  EXPECT_EQ(C("lblRamka").Caption(), "RAMKA");
  EXPECT_EQ(C("LblUstawieniaPortu").Caption(), "POŁĄCZENIE");
  EXPECT_EQ(C("lblTransmisja").Caption(), "TRANSMISJA");
  EXPECT_EQ(C("lblzdarzenia").Caption(), "TRYB PRACY");
  EXPECT_EQ(C("lblPlik").Caption(), "PARAMETRY WAGI");
  EXPECT_EQ(C("Label12").Caption(), "Konfiguracja");
  EXPECT_EQ(C("cmdZamknij").Caption(), "Zamknij");
  // These three controls come up with empty captions, while the labels above keep their design
  // text.
  EXPECT_EQ(C("cmdOdbierzMax").Caption(), "");
  EXPECT_EQ(C("cmdWersja").Caption(), "");
  EXPECT_EQ(C("ButtonXP2").Caption(), "");
  EXPECT_EQ(C("ButtonXP1", 7).Caption(), "7");  // untagged: keeps its caption
}

// The section is written here as GLOWNA, yet its texts take effect, so section names are matched
// regardless of case. One key can feed several controls: odbierz serves both read buttons, and
// Block serves lblRamka and Label18.
TEST_F(StartupTest, LanguageFileTextsReplaceTheCaptions) {
  WriteSettings("ramka=0\r\n");
  WriteFile(
      "set.lng",
      "[Formatki]\r\nglowna=Converter\r\n[GLOWNA]\r\nodbierz=Read\r\nBlock=FRAME\r\nend=Close\r\n");
  Start();
  EXPECT_EQ(form().Caption(), "Converter");
  EXPECT_EQ(C("cmdOdbierzMax").Caption(), "Read");
  EXPECT_EQ(C("cmdOdbierzMod").Caption(), "Read");
  EXPECT_EQ(C("lblRamka").Caption(), "FRAME");
  EXPECT_EQ(C("Label18").Caption(), "FRAME");
  EXPECT_EQ(C("cmdZamknij").Caption(), "Close");
}

TEST_F(StartupTest, DeliveredTextsOverThePictureLieWhollyInTheClientArea) {
  UseDeliveredFiles();
  Start();
  // ScaleWidth and ScaleHeight are in twips; converting them gives the client rectangle in the
  // same pixels the widgets use.
  const QRect client(0, 0, tk::TwipsToPixels(form().ScaleWidth()),
                     tk::TwipsToPixels(form().ScaleHeight()));
  for (const char* name :
       {"Label4", "Label1", "lblLogoTel", "lblLogoHandel", "lblLogo1", "lblLogo2", "lblLogo3"}) {
    QWidget* label = C(name).widget();
    // The label's own drawing without any ground: its letters.
    QImage drawn(label->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    label->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // ink grows to the bounding box of every pixel with any alpha, which is the extent of the
    // drawn letters only.
    QRect ink;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if (qAlpha(drawn.pixel(x, y)) > 0) ink |= QRect(x, y, 1, 1);
    if (ink.isNull()) continue;  // an empty label
    // However deep a face's descenders reach, a text needs its label's whole
    // height in view.
    EXPECT_LE(label->geometry().bottom(), client.bottom()) << name;
    // The label's position moves the box from the label's own coordinates into those of its
    // parent, where the client rectangle starts at 0,0.
    ink.translate(label->pos());
    EXPECT_TRUE(client.contains(ink)) << name << " letters at " << ink.left() << "," << ink.top()
                                      << " to " << ink.right() << "," << ink.bottom();
  }
}

TEST_F(StartupTest, AfterStartThePortIsClosedNoPageIsOpenAndTheWindowHasItsSize) {
  WriteSettings("ramka=0\r\nmode=0\r\nmax=001500\r\n");
  ui::KEY& k = Start();
  EXPECT_FALSE(k.comm().PortOpen());
  EXPECT_EQ(k.comm().CommPort(), 1);
  EXPECT_EQ(k.comm().Settings(), "9600,N,8,1");
  // Each settings page sits inside Smietnik, so no page is open after start.
  for (const char* page : {"picZdarzenia", "picPlik", "picPoloczenie", "picRamka", "picTransmisja"})
    EXPECT_EQ(C(page).Container(), &C("Smietnik")) << page;
  EXPECT_TRUE(form().widget()->isVisible());
  // The outer size is 7400 x 5000 twips; the client area lies inside it.
  EXPECT_LE(form().ScaleWidth(), 7400);
  EXPECT_GT(form().ScaleWidth(), 7000);
  EXPECT_LE(form().ScaleHeight(), 5000);
  EXPECT_GT(form().ScaleHeight(), 4300);
  // The side bar reaches down to "Zamknij", which is in view; what lies below is not.
  tk::Control& close = C("cmdZamknij");
  // The button's Top is measured inside Picture3, so Picture3's Top is added to get its place in
  // the client area. The sum must end at or above the client height.
  EXPECT_LE(C("Picture3").Top() + close.Top() + close.Height(), form().ScaleHeight());
  // cmdStart's top, placed the same way, lies below the client height and so is out of view.
  EXPECT_GT(C("Picture3").Top() + C("cmdStart").Top(), form().ScaleHeight());
  // The side bar's right edge meets the client area's right edge exactly.
  EXPECT_EQ(C("Picture3").Left() + C("Picture3").Width(), form().ScaleWidth());
  EXPECT_FALSE(C("txtTransmisja").Visible());
  // Fixed size: minimise but no maximise, no resizing.
  QWidget* w = form().widget()->window();
  // Equal minimum and maximum sizes leave the window nothing to resize to.
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

TEST_F(StartupTest, ListsHoldEveryTableRowAndEndWithAnEmptyRow) {
  WriteSettings("waga=Waga C\r\n");
  Start();
  auto& types = Get<tk::ListBox>("lstTypRamki");
  ASSERT_EQ(types.ListCount(), 5);
  EXPECT_EQ(types.List(0), "Ramka 0");
  EXPECT_EQ(types.List(3), "Ramka 3");
  EXPECT_EQ(types.List(4), "");
  auto& scales = Get<tk::ListBox>("lstWagiZgodne");
  ASSERT_EQ(scales.ListCount(), 6);
  EXPECT_EQ(scales.List(0), "Waga A");
  EXPECT_EQ(scales.List(5), "");
  // The tables behind the lists have the same counts, 6 and 5, closing empty row included.
  ASSERT_EQ(key().ScaleTable.size(), 6u);
  ASSERT_EQ(key().FrameTypeTable.size(), 5u);
}

TEST_F(StartupTest, MissingTablesLeaveListsWithTheirClosingEmptyRowOnly) {
  WriteSettings("", 1, "");
  Start();
  EXPECT_EQ(Get<tk::ListBox>("lstTypRamki").ListCount(), 1);
  EXPECT_EQ(Get<tk::ListBox>("lstWagiZgodne").ListCount(), 1);
  EXPECT_EQ(Get<tk::ListBox>("lstTypRamki").ListIndex(),
            0);  // the empty code matches the empty row
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StartupTest, MissingTablesWithAStoredFrameTypeSelectNothingAndListNoScale) {
  WriteSettings("ramka=0\r\n", 1, "");
  Start();
  EXPECT_EQ(Get<tk::ListBox>("lstTypRamki").ListIndex(), -1);
  // Unlike the case above, the scale list here holds no row at all, not even the closing empty
  // one.
  EXPECT_EQ(Get<tk::ListBox>("lstWagiZgodne").ListCount(), 0);
}

TEST_F(StartupTest, MissingParametersSelectTheEmptyFrameTypeFirstModeAndZeroMaximum) {
  WriteSettings("");
  Start();
  auto& types = Get<tk::ListBox>("lstTypRamki");
  EXPECT_EQ(types.ListIndex(), 4);  // the closing empty row
  auto& scales = Get<tk::ListBox>("lstWagiZgodne");
  ASSERT_EQ(scales.ListCount(), 1);
  EXPECT_EQ(scales.List(0), "");
  EXPECT_TRUE(Get<tk::OptionButton>("opModPracy", 0).Value());
  // With no mode stored, the chart shown is the same picture as ImageList1's entry 1.
  EXPECT_EQ(Get<tk::Image>("Image5").Picture(), Get<tk::ImageList>("ImageList1").ListImage(1)());
  // A missing maximum reads as zero, padded to six digits.
  EXPECT_EQ(C("txtMaxVal").Text(), "000000");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StartupTest, StoredScaleSelectsItsFrameTypeAndItsRowAndKeepsEveryScale) {
  WriteSettings("waga=Waga C\r\nramka=2\r\n");
  Start();
  EXPECT_EQ(Get<tk::ListBox>("lstTypRamki").ListIndex(), 1);  // code 1, "ramka" ignored
  auto& scales = Get<tk::ListBox>("lstWagiZgodne");
  // A stored scale keeps all six rows listed, rather than only the scales of its frame type as in
  // the next test. Row 2 is Waga C.
  EXPECT_EQ(scales.ListCount(), 6);
  EXPECT_EQ(scales.ListIndex(), 2);
}

TEST_F(StartupTest, StoredScaleThatNoRowNamesSelectsNothingAndStartUpGoesOn) {
  WriteSettings("waga=Waga X\r\nmode=1\r\nmax=250\r\n");
  Start();
  EXPECT_EQ(Get<tk::ListBox>("lstWagiZgodne").ListIndex(), -1);
  EXPECT_TRUE(Get<tk::OptionButton>("opModPracy", 1).Value());
  // The scale lookup failing stops nothing: mode 1 and maximum 250 still apply, and 250 is padded
  // to 000250.
  EXPECT_EQ(C("txtMaxVal").Text(), "000250");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StartupTest, StoredFrameTypeSelectsItsRowAndListsItsScales) {
  WriteSettings("ramka=0\r\n");
  Start();
  EXPECT_EQ(Get<tk::ListBox>("lstTypRamki").ListIndex(), 0);
  auto& scales = Get<tk::ListBox>("lstWagiZgodne");
  ASSERT_EQ(scales.ListCount(), 2);
  EXPECT_EQ(scales.List(0), "Waga A");
  EXPECT_EQ(scales.List(1), "Waga B");
  // Listing a frame type's scales selects none of them.
  EXPECT_EQ(scales.ListIndex(), -1);
}

// Names a case by its stored text ("Stored7", "StoredMinus1", "StoredNothing"),
// so that it keeps its name from build to build and can be picked by name.
template <typename Case>
std::string StoredName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = "Stored";
  for (const char* c = info.param.stored; *c; ++c)
    name += *c == '-' ? std::string("Minus") : std::string(1, *c);
  // An empty stored text would otherwise leave the bare "Stored"; the suffix gives that case a
  // readable name.
  return info.param.stored[0] ? name : name + "Nothing";
}

// stored is written after "mode=" as it stands; option is the one button of the three expected to
// be chosen.
struct ModeCase {
  const char* stored;
  int option;
};

class StartupModeTest : public WindowTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StartupModeTest, ModeEntrySelectsItsOptionAndChart) {
  WriteSettings(std::string("ramka=0\r\nmode=") + GetParam().stored + "\r\n");
  Start();
  const int option = GetParam().option;
  for (int i = 0; i <= 2; ++i)
    EXPECT_EQ(Get<tk::OptionButton>("opModPracy", i).Value(), i == option);
  // The chart must match what DrawChart gives for the chosen option, so a fallback to 0 also shows
  // chart 0.
  EXPECT_EQ(Get<tk::Image>("Image5").Picture(), ui::DrawChart(option));
}

// Only 1 and 2 select their own option. Out-of-range values (7, -1), text (abc) and an empty entry
// all fall back to option 0.
INSTANTIATE_TEST_SUITE_P(Modes, StartupModeTest,
                         ::testing::Values(ModeCase{"7", 0}, ModeCase{"-1", 0}, ModeCase{"2", 2},
                                           ModeCase{"abc", 0}, ModeCase{"1", 1}, ModeCase{"", 0}),
                         StoredName<ModeCase>);

// shown is the expected text of txtMaxVal, and slider_max the expected top of Slider1's range.
struct MaxCase {
  const char* stored;
  const char* shown;
  int slider_max;
};

class StartupMaxTest : public WindowTest, public ::testing::WithParamInterface<MaxCase> {};

TEST_P(StartupMaxTest, MaxEntryIsShownAsSixDigitsAndSetsTheSliderRange) {
  WriteSettings(std::string("ramka=0\r\nmax=") + GetParam().stored + "\r\n");
  Start();
  EXPECT_EQ(C("txtMaxVal").Text(), GetParam().shown);
  EXPECT_EQ(Get<tk::Slider>("Slider1").Max(), GetParam().slider_max);
  // The range is symmetric about zero: a maximum of 1234 gives -1234 to 1234.
  EXPECT_EQ(Get<tk::Slider>("Slider1").Min(), -GetParam().slider_max);
}

// Shorter numbers are padded to six digits, while a longer one (1234567) is shown whole. Text, an
// empty entry and numbers beyond a double's range (1e400, -9e999) all give 000000 and a zero
// range.
INSTANTIATE_TEST_SUITE_P(Maxima, StartupMaxTest,
                         ::testing::Values(MaxCase{"1234", "001234", 1234},
                                           MaxCase{"1234567", "1234567", 1234567},
                                           MaxCase{"", "000000", 0}, MaxCase{"kg", "000000", 0},
                                           MaxCase{"1e400", "000000", 0},
                                           MaxCase{"-9e999", "000000", 0}),
                         StoredName<MaxCase>);

TEST_F(StartupTest, AnErrorThatEndsTheStartIsShownAndGivesAFailingStatus) {
  const auto bad_description = []() -> int {
    throw tk::DescriptionError(":/ui/key.frm", 9, "Font: bad font size");
  };
  // RunGuarded catches the exception and returns 1 instead of the thrown-through start. The box
  // text joins the file, the line and the message as file:line: message.
  EXPECT_EQ(ui::RunGuarded(bad_description), 1);
  const std::vector<Box> shown{
      Critical("Nie można uruchomić programu: :/ui/key.frm:9: Font: bad font size")};
  EXPECT_EQ(boxes, shown);
  // With no memory left a box would crash as it is made: none is tried.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ui::RunGuarded([]() -> int { throw std::bad_alloc(); }), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[critical] Nie można uruchomić programu: std::bad_alloc\n");
  // boxes is unchanged, so the bad_alloc case added no box and wrote to standard error only.
  EXPECT_EQ(boxes, shown);
  // Nor where no screen shows a box (this test's offscreen platform; a box
  // there would wait for ever).
  ui::InstallMessageBoxes();
  testing::internal::CaptureStderr();
  EXPECT_EQ(ui::RunGuarded(bad_description), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[critical] Nie można uruchomić programu: :/ui/key.frm:9: Font: bad font size\n");
  // A box that cannot be made (no memory left) leaves the text on standard error.
  platform::SetMsgBoxSink([](const std::string&, platform::MsgBoxIcon) { throw std::bad_alloc(); });
  testing::internal::CaptureStderr();
  // The exception's own text follows the fixed prefix unchanged, whatever its type.
  EXPECT_EQ(ui::RunGuarded([]() -> int { throw std::runtime_error("no display"); }), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[critical] Nie można uruchomić programu: no display\n");
}

// Reads fd until its end (or its first line); false when that has not come
// within half a minute, far beyond any start: a hang fails instead of waiting.
bool ReadUntilEnd(int fd, std::string* text, bool first_line_only = false) {
  // The time left is worked out afresh on each pass, so a slow trickle of data still ends at the
  // same deadline.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    // Both a timeout and a failed poll count as not having reached the end.
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) return false;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // A read of zero bytes means every writer has closed its end: the text is complete.
    if (got <= 0) return true;
    text->append(buffer, static_cast<size_t>(got));
    // Text after the first newline may already be in text; callers cut at the newline themselves.
    if (first_line_only && text->find('\n') != std::string::npos) return true;
  }
}

// An X server of the test's own (Xvfb), for a start that must reach a display.
class OwnXServer {
 public:
  OwnXServer() {
    int ready[2];
    // Without a pipe no server is started: server_ stays -1 and display stays empty.
    if (pipe2(ready, O_CLOEXEC) != 0) return;
    const std::string fd = std::to_string(ready[1]);
    server_ = testing_support::StartChild([&] {
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      // Clearing close-on-exec on the write end alone lets Xvfb inherit that descriptor, whose
      // number -displayfd is given.
      fcntl(ready[1], F_SETFD, 0);  // it writes its display's number here once it is up
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", nullptr);
      // Reached only when execlp fails.
      return 127;
    });
    // The parent drops its copy of the write end; otherwise the read could never see an end if
    // Xvfb died without writing.
    close(ready[1]);
    std::string number;
    if (ReadUntilEnd(ready[0], &number, true) && !number.empty()) {
      // Only the digits before the newline are kept; for example "5\n" gives ":5".
      display_ = ":" + number.substr(0, number.find('\n'));
    }
    close(ready[0]);
  }
  ~OwnXServer() {
    // A value of zero or below means no child was started.
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    // Waiting after SIGTERM reaps the server before the test goes on.
    testing_support::WaitForChild(server_);
  }
  const std::string& display() const { return display_; }  // "" when none could be had

 private:
  pid_t server_ = -1;
  std::string display_;
};

struct Ending {
  // error_output is everything the program wrote to standard error before it ended or the deadline
  // passed.
  int status;  // as WaitForChild gives it; -1 when it had not ended in time
  std::string error_output;
};

// Starts the program itself, from a copy in the test's folder (it keeps its
// files beside its executable), with only the given environment; without
// threads: as an ordinary user who may start no thread.
Ending StartTheProgram(const std::string& folder, std::vector<std::string> environment,
                       bool without_threads) {
  const std::string program = folder + "/konwerter";
  std::filesystem::copy_file(KONWERTER_PROGRAM, program,
                             std::filesystem::copy_options::overwrite_existing);
  chmod(folder.c_str(), 0755);  // the ordinary user reaches the copy, and writes nothing there
  std::vector<char*> envp;
  // envp points into environment's own strings; the vector is taken by value and outlives execve's
  // use of them.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return {-1, "no pipe"};
  const pid_t child = testing_support::StartChild([&] {
    // Only standard error goes to the pipe; standard output is left as inherited.
    dup2(output[1], 2);
    if (without_threads && !testing_support::BecomeUserWithoutThreads()) {
      // This status tells the caller that the setup, not the program, failed, so the test can be
      // skipped.
      return testing_support::kChildCannotSetUp;
    }
    execve(program.c_str(), argv, envp.data());
    return 127;
  });
  // Closing the parent's write end lets the read see an end once the child and whatever inherited
  // the pipe are gone.
  close(output[1]);
  Ending ending{0, ""};
  const bool ended = ReadUntilEnd(output[0], &ending.error_output);
  close(output[0]);
  // A hung child is killed first, so the wait that follows cannot hang too.
  if (!ended) kill(child, SIGKILL);
  ending.status = testing_support::WaitForChild(child);
  // The status of a killed child is replaced with -1, the marker for not ended in time.
  if (!ended) ending.status = -1;
  return ending;
}

TEST_F(StartupTest, AStartThatCannotGoOnEndsWithStatus1AndSaysWhyOnStandardError) {
  const std::string said = "[critical] Nie można uruchomić programu: ";
  // No display to connect to: Qt would abort.
  Ending ending = StartTheProgram(folder_.path(), {"QT_QPA_PLATFORM=xcb"}, false);
  EXPECT_EQ(ending.status, 1);
  EXPECT_NE(ending.error_output.find(said), std::string::npos) << ending.error_output;
  // A thread Qt cannot start (the user's process limit): Qt would wait for it for ever.
  OwnXServer x;
  // The second case needs a display of its own; without Xvfb it cannot run.
  if (x.display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb) to start on";
  ending = StartTheProgram(folder_.path(), {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.display()}, true);
  if (ending.status == testing_support::kChildCannotSetUp) {
    GTEST_SKIP() << "cannot run as an ordinary user here";
  }
  EXPECT_EQ(ending.status, 1) << "(-1: it had not ended) " << ending.error_output;
  // The message must name the failing call, not just carry the prefix.
  EXPECT_NE(ending.error_output.find(said + "QThread::start"), std::string::npos)
      << ending.error_output;
}

TEST_F(StartupTest, CloseButtonClosesAnOpenPortAndUnloadsTheWindow) {
  WriteSettings("ramka=0\r\n", 9);
  // A terminal of our own for port 9, so that the port can really be open.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  // The variable points port 9 at the terminal's other side.
  setenv("KONWERTER_COM9", ptsname(master), 1);
  ui::KEY& k = Start();
  bool ended = false;
  // The hook checks the order of steps: the port must already be closed when the program is told
  // to end.
  k.EndProgram = [&] {
    EXPECT_FALSE(k.comm().PortOpen());  // closed before the end
    ended = true;
  };
  k.comm().SetPortOpen(true);
  ASSERT_TRUE(k.comm().PortOpen());
  k.cmdZamknij_Click();
  EXPECT_FALSE(k.comm().PortOpen());
  EXPECT_FALSE(form().Loaded());
  EXPECT_TRUE(ended);
  // The variable and the terminal are dropped so that later tests do not find port 9 wired to
  // them.
  unsetenv("KONWERTER_COM9");
  close(master);
}

TEST_F(StartupTest, UnloadWithThePortClosedLeavesItClosed) {
  WriteSettings("ramka=0\r\n");
  ui::KEY& k = Start();
  form().Unload();
  EXPECT_FALSE(k.comm().PortOpen());
  EXPECT_FALSE(form().Loaded());
}

TEST_F(StartupTest, PortSettingsAreLoadedShownAndGivenToTheClosedPort) {
  // kDefaultTables is appended so that only the port section differs from the usual settings.
  WriteFile("Settings.ini",
            "[USTAWIENIA]\r\nNR PORTU=3\r\nPRĘDKOŚĆ=19200\r\nPARZYSTOŚĆ=E\r\nBITY DANYCH=7\r\n"
            "BITY STOPU=2\r\n" +
                std::string(kDefaultTables));
  ui::KEY& k = Start();
  EXPECT_EQ(k.comm().CommPort(), 3);
  // The port's settings string is speed, parity, data bits and stop bits, joined by commas.
  EXPECT_EQ(k.comm().Settings(), "19200,E,7,2");
  EXPECT_FALSE(k.comm().PortOpen());
  EXPECT_EQ(C("lblNrPortuVal").Caption(), "3");
  EXPECT_EQ(C("lblSpeedVal").Caption(), "19200");
  EXPECT_EQ(C("lblPariteVal").Caption(), "E");
  EXPECT_EQ(C("lblBitsDataVal").Caption(), "7");
  EXPECT_EQ(C("lblBitsStopVal").Caption(), "2");
}

TEST_F(StartupTest, TheTitleBarCloseUnloadsTheWindowAndClosesThePort) {
  WriteSettings("ramka=0\r\n", 9);
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  setenv("KONWERTER_COM9", ptsname(master), 1);
  ui::KEY& k = Start();
  int ends = 0;
  k.EndProgram = [&] { ++ends; };
  k.comm().SetPortOpen(true);
  form().widget()->window()->close();
  // The close request is delivered as an event, so it is handled only once events are processed.
  QCoreApplication::processEvents();
  EXPECT_FALSE(k.comm().PortOpen());
  EXPECT_FALSE(form().Loaded());
  // Exactly one end: closing from the title bar must not end the program twice.
  EXPECT_EQ(ends, 1);
  unsetenv("KONWERTER_COM9");
  close(master);
}

}  // namespace
}  // namespace ui_test
