// The maximum and the working mode against the emulated converter.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <chrono>
#include <memory>
#include <utility>

#include "controls/text_xp.h"
#include "link/protocol.h"
#include "support/converter_emulator.h"
#include "ui/chart_window.h"
#include "ui/pictures.h"
#include "ui_test_support.h"

namespace ui_test {
namespace {

// The emulator attaches to this port number, and SetUp writes the settings under the same number,
// so the window under test talks to the emulator.
constexpr int kPort = 17;
// The text expected in a box, or in the version label, when no reply comes in time.
const char kTimeout[] = "Przekroczony czas oczekiwania!";

// Each test starts with the emulator attached and a settings file holding ramka=0, mode=0 and
// max=000100. Many tests check that the maximum box still reads 000100 after a refused or failed
// exchange.
class ExchangeTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    emulator.Attach(kPort);
    // The max=000100 written here is the box's starting text and gives the slider its starting
    // range of 100.
    WriteSettings("ramka=0\r\nmode=0\r\nmax=000100\r\n", kPort);
  }
  // Returns the bytes of every frame the emulator has taken, in the order they came. Tests compare
  // the whole list, so any extra frame sent fails them.
  std::vector<std::string> FramesReceived() {
    std::vector<std::string> frames;
    for (const auto& f : emulator.Frames()) frames.push_back(f.bytes);
    return frames;
  }
  // Option indexes count from zero: Select(1) picks the second mode, whose picture is Chart(2).
  void Select(int mode) { Get<tk::OptionButton>("opModPracy", mode).SetValue(true); }
  // The chart drawn for working mode number - 1, as the mode's picture must show.
  QImage Chart(int number) { return ui::DrawChart(number - 1); }
  // The picture held by Image5, compared pixel for pixel with the chart drawn for a mode.
  const QImage& Preview() { return Get<tk::Image>("Image5").Picture(); }

  testing_support::ConverterEmulator emulator;
  // Passed to Start by the tests that expect a timeout. One test turns it off so that the wait
  // lasts until the reply is in.
  HurryingClock hurrying;
};

// ---- The maximum box ----

TEST_F(ExchangeTest, TypedCharactersOtherThanDigitsAndControlKeysAreCancelled) {
  ui::KEY& k = Start();
  // Letters, a sign, a point, a space, a colon, 127 and a code beyond ASCII are all cancelled by
  // setting key_ascii to 0.
  for (int code : {int{'a'}, int{'-'}, int{'.'}, int{' '}, int{':'}, 127, 200}) {
    int16_t key_ascii = static_cast<int16_t>(code);
    k.txtMaxVal_KeyPress(key_ascii);
    EXPECT_EQ(key_ascii, 0) << code;
  }
  // Digits, backspace 8, Enter 13 and Esc 27 pass unchanged. So do 3, 22 and 24, the ASCII codes
  // that Ctrl+C, Ctrl+V and Ctrl+X type.
  for (int code : {int{'0'}, int{'5'}, int{'9'}, 8, 13, 27, 3, 22, 24}) {
    int16_t key_ascii = static_cast<int16_t>(code);
    k.txtMaxVal_KeyPress(key_ascii);
    EXPECT_EQ(key_ascii, code);
  }
}

// Opens the box's context menu as a right click does and picks the entry
// that reads `entry`, as the user would.
void PickFromContextMenu(QWidget* box, const QString& entry) {
  // The event is sent straight to the box at local point (3, 3), with that point's screen
  // position, so the box builds its own context menu as for a right click.
  QContextMenuEvent right_click(QContextMenuEvent::Mouse, QPoint(3, 3),
                                box->mapToGlobal(QPoint(3, 3)));
  QApplication::sendEvent(box, &right_click);
  // The menu the box opens becomes the active popup; without one there is no menu to pick from.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  for (QAction* action : menu->actions()) {
    // Entries are matched without their '&' access markers and without the shortcut after the tab.
    // For example, "&Paste\tCtrl+V" becomes "Paste".
    if (action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0) == entry) {
      ASSERT_TRUE(action->isEnabled()) << entry.toStdString();
      // The entry is clicked where the menu draws it, and picking it must close the popup.
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      return;
    }
  }
  // The menu is closed before failing, so no popup is left open for the tests that follow.
  menu->close();
  FAIL() << "no entry " << entry.toStdString();
}

TEST_F(ExchangeTest, APasteGoesInOnlyWhenItIsAllDigits) {
  Start();
  auto* inner = static_cast<QLineEdit*>(Get<controls::TextXP>("txtMaxVal").MyTxt().widget());
  // "1e400" would read as a number in floating form, and "-5" carries a sign; neither is all
  // digits, so the box keeps 000100.
  for (const char* pasted : {"abc", "1e400", "-5"}) {
    QApplication::clipboard()->setText(pasted);
    inner->selectAll();
    QTest::keyClick(inner, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(C("txtMaxVal").Text(), "000100") << pasted;
  }
  // The context menu's Paste is held to the same rule.
  for (const char* pasted : {"abc", "12a", "1\r\n2", "1\t2", "1\x7f", "\uFF11\uFF12", "2\u00B2"}) {
    // Line breaks, tabs, DEL, full-width digits and a superscript two are refused as well. Only
    // plain ASCII digits count.
    QApplication::clipboard()->setText(QString::fromUtf8(pasted));
    inner->selectAll();
    PickFromContextMenu(inner, QStringLiteral("Paste"));
    EXPECT_EQ(C("txtMaxVal").Text(), "000100") << pasted;
  }
  QApplication::clipboard()->setText("42");
  inner->selectAll();
  PickFromContextMenu(inner, QStringLiteral("Paste"));
  // An accepted paste also moves the slider's maximum to the pasted value.
  EXPECT_EQ(C("txtMaxVal").Text(), "42");
  EXPECT_EQ(Get<tk::Slider>("Slider1").Max(), 42);
  // Undo goes back past the paste that went in, to nothing that was refused.
  PickFromContextMenu(inner, QStringLiteral("Undo"));
  // Undo returns to 000100 in one step, because the refused pastes left nothing on the undo stack.
  EXPECT_EQ(C("txtMaxVal").Text(), "000100");
}

TEST_F(ExchangeTest, OnAPolishDesktopTheBoxMenuReadsPolish) {
  Start();
  // As the start loads it for the user's locale; gone again with the object.
  std::unique_ptr<QTranslator> polish(
      tk::InstallQtTranslation(QLocale(QLocale::Polish, QLocale::Poland)));
  // The Polish catalogue is looked up under the given locale; without it the entries would read in
  // English and the test could not run.
  ASSERT_NE(polish, nullptr) << "no qtbase_pl.qm (Debian: qt6-translations-l10n)";
  auto* inner = static_cast<QLineEdit*>(Get<controls::TextXP>("txtMaxVal").MyTxt().widget());
  QApplication::clipboard()->setText("42");
  inner->selectAll();
  // Wklej and Cofnij are the Polish entries for Paste and Undo.
  PickFromContextMenu(inner, QStringLiteral("Wklej"));
  EXPECT_EQ(C("txtMaxVal").Text(), "42");
  PickFromContextMenu(inner, QStringLiteral("Cofnij"));
  EXPECT_EQ(C("txtMaxVal").Text(), "000100");
}

TEST_F(ExchangeTest, AMaximumBeyondAnyNumberIsReportedAndNothingIsSent) {
  Start();
  ui::KeyTestPeer::ShowPanel(key(), C("picPlik"));
  tk::Control& set = C("cmdUstawMax");
  // 320 nines and 1e400 both lie beyond any double, so each is refused. The box keeps the text as
  // typed.
  for (const std::string& text : {std::string(320, '9'), std::string("1e400")}) {
    boxes.clear();
    C("txtMaxVal").SetText(text);
    // The user's click, as the window system delivers it.
    QTest::mouseClick(set.widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(boxes, std::vector<Box>{Info("Wartość poza zakresem")});
    EXPECT_EQ(C("txtMaxVal").Text(), text);
  }
  // No frame at all reaches the emulator for either refused maximum.
  EXPECT_TRUE(FramesReceived().empty());
}

TEST_F(ExchangeTest, AMaximumWhoseDigitsADoubleDoesNotHoldIsReportedAndNothingIsSent) {
  Start();
  ui::KeyTestPeer::ShowPanel(key(), C("picPlik"));
  auto* inner = static_cast<QLineEdit*>(Get<controls::TextXP>("txtMaxVal").MyTxt().widget());
  // The refused come first: the first frame received shows that none went out.
  const struct {
    // A typed maximum goes out only if its digits survive a trip through a double.
    // 9007199254740992 (2^53) and 10^20 are held exactly. 2^53 + 1, seventeen nines and the
    // 20-digit run are not, so they are refused.
    std::string typed;
    std::string sent;  // the digits that go out; none when refused
  } kCases[] = {{"12345678901234567890", ""},
                {std::string(17, '9'), ""},
                {std::string(300, '9'), ""},
                {"09007199254740993", ""},
                {"9007199254740992", "9007199254740992"},
                {"09007199254740992", "9007199254740992"},  // a leading zero holds no digit
                {"100000000000000000000", "100000000000000000000"}};
  // Frames accumulate across cases, because the emulator keeps everything it took. Since the
  // refused cases come first, an empty list after each of them proves nothing went out.
  std::vector<std::string> frames;
  for (const auto& typed : kCases) {
    SCOPED_TRACE(typed.typed.substr(0, 24));
    boxes.clear();
    inner->selectAll();
    QTest::keyClicks(inner, QString::fromStdString(typed.typed));
    // Every character is a digit, so the typing reaches the box whole.
    ASSERT_EQ(C("txtMaxVal").Text(), typed.typed);
    QTest::mouseClick(C("cmdUstawMax").widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    if (!typed.sent.empty()) {
      // An accepted value goes out with its leading zero dropped, followed by the read-back
      // request "2?".
      frames.insert(frames.end(), {Frame("2" + typed.sent), Frame("2?")});
    } else {
      EXPECT_EQ(boxes, std::vector<Box>{Info("Wartość poza zakresem")});
    }
    EXPECT_EQ(FramesReceived(), frames);
  }
}

TEST_F(ExchangeTest, TheBoxSetsTheSliderRangeAndTheLimitLabels) {
  Start();
  EXPECT_EQ(C("lblPlus").Caption(), "100");
  // The slider's range is symmetric about zero: 250 gives -250 to 250, and both limit labels
  // follow.
  C("txtMaxVal").SetText("000250");
  EXPECT_EQ(Get<tk::Slider>("Slider1").Max(), 250);
  EXPECT_EQ(Get<tk::Slider>("Slider1").Min(), -250);
  EXPECT_EQ(C("lblMinus").Caption(), "-250");
  EXPECT_EQ(C("lblPlus").Caption(), "250");
  // An empty box counts as 0, so the range collapses to 0..0.
  C("txtMaxVal").SetText("");
  EXPECT_EQ(Get<tk::Slider>("Slider1").Max(), 0);
  EXPECT_EQ(Get<tk::Slider>("Slider1").Min(), 0);
  EXPECT_EQ(C("lblMinus").Caption(), "0");
  EXPECT_EQ(C("lblPlus").Caption(), "0");
}

TEST_F(ExchangeTest, AMaximumBeyondThirtyTwoBitsLeavesTheSliderAndLabelsAsTheyWere) {
  Start();
  C("txtMaxVal").SetText("000250");
  // 99999999999 is above 2147483647, the largest 32-bit int. The slider and labels keep the 250
  // set just before.
  C("txtMaxVal").SetText("99999999999");
  EXPECT_EQ(Get<tk::Slider>("Slider1").Max(), 250);
  EXPECT_EQ(Get<tk::Slider>("Slider1").Min(), -250);
  EXPECT_EQ(C("lblPlus").Caption(), "250");
}

TEST_F(ExchangeTest, ReadingTheMaximumShowsSixDigits) {
  emulator.SetState('0', '0', "000250", "EMU 1.0");
  ui::KEY& k = Start();
  // Reading sends only the query "2?". The six-digit reply goes into the box as it is, and it sets
  // the slider.
  k.cmdOdbierzMax_Click();
  EXPECT_EQ(C("txtMaxVal").Text(), "000250");
  EXPECT_EQ(Get<tk::Slider>("Slider1").Max(), 250);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(FramesReceived(), std::vector<std::string>{Frame("2?")});
  // The port is closed again after the exchange, and the transmission banner is hidden.
  EXPECT_FALSE(k.comm().PortOpen());
  EXPECT_FALSE(C("txtTransmisja").Visible());
}

TEST_F(ExchangeTest, RepliesWithoutEotTimeOutAndOtherLengthsAreShownRaw) {
  emulator.SetRawReply('2', "250");
  ui::KEY& k = Start(hurrying);  // no EOT: the raw text times out
  k.cmdOdbierzMax_Click();
  // The late reply must be drained before the next exchange, or it could be read as that
  // exchange's answer.
  EXPECT_EQ(boxes, std::vector<Box>{Info(kTimeout)});
  // The late "250" is written before the next opening, which drops it.
  ASSERT_TRUE(emulator.WaitForReplies(1, std::chrono::milliseconds(5000)));
  boxes.clear();
  emulator.SetRawReply('2', Frame("2250"));  // seven characters: returned raw, not numeric
  hurrying.SetHurrying(false);               // the wait lasts until the reply is in
  k.cmdOdbierzMax_Click();
  ASSERT_EQ(boxes.size(), 1u);
  // A reply of the wrong length is shown in a box whole, frame characters included, and the box
  // keeps 000100.
  EXPECT_EQ(boxes[0].text, Frame("2250"));
  EXPECT_EQ(C("txtMaxVal").Text(), "000100");
}

TEST_F(ExchangeTest, ReadingTheMaximumThatTimesOutShowsTheTimeOutText) {
  emulator.SetSilent(true);
  ui::KEY& k = Start(hurrying);
  k.cmdOdbierzMax_Click();
  EXPECT_EQ(boxes, std::vector<Box>{Info(kTimeout)});
  EXPECT_EQ(C("txtMaxVal").Text(), "000100");
  // Even after a timeout the port ends up closed and the banner hidden.
  EXPECT_FALSE(k.comm().PortOpen());
  EXPECT_FALSE(C("txtTransmisja").Visible());
}

TEST_F(ExchangeTest, ARawReplyIsShownUnchanged) {
  // A framed reply whose body is not all digits is shown in a box exactly as received, control
  // bytes included.
  emulator.SetRawReply('2',
                       "\x01"
                       "2ab12\x04");
  ui::KEY& k = Start();
  k.cmdOdbierzMax_Click();
  EXPECT_EQ(boxes, std::vector<Box>{Info("\x01"
                                         "2ab12\x04")});
  EXPECT_EQ(C("txtMaxVal").Text(), "000100");
}

TEST_F(ExchangeTest, SettingTheMaximumSendsSixDigitsAndChecksTheReadBack) {
  ui::KEY& k = Start();
  C("txtMaxVal").SetText("42");
  k.cmdUstawMax_Click();
  EXPECT_TRUE(boxes.empty());
  // "42" goes out padded to six digits, and the read-back is compared with what was sent. The box
  // keeps the text as typed.
  EXPECT_EQ(FramesReceived(), (std::vector<std::string>{Frame("2000042"), Frame("2?")}));
  EXPECT_EQ(emulator.Max(), "000042");
  EXPECT_EQ(C("txtMaxVal").Text(), "42");
}

TEST_F(ExchangeTest, ADifferingReadBackGivesWriteError) {
  // The emulator answers the read-back with 000041 instead of the 000042 it stored, so the values
  // differ.
  emulator.SetReadBackOverride('2', "000041");
  ui::KEY& k = Start();
  C("txtMaxVal").SetText("42");
  k.cmdUstawMax_Click();
  EXPECT_EQ(boxes, std::vector<Box>{Info("Błąd zapisu")});
  EXPECT_EQ(C("txtMaxVal").Text(), "42");
}

TEST_F(ExchangeTest, AFractionInTheBoxIsReportedAsAWriteError) {
  ui::KEY& k = Start();
  C("txtMaxVal").SetText("12.7");
  k.cmdUstawMax_Click();
  // The fraction goes out rounded, 12.7 to 13, yet the exchange still ends in a write error.
  EXPECT_EQ(emulator.Max(), "000013");
  EXPECT_EQ(boxes, std::vector<Box>{Info("Błąd zapisu")});
}

TEST_F(ExchangeTest, SevenDigitsAreSentWhole) {
  ui::KEY& k = Start();
  C("txtMaxVal").SetText("1234567");
  k.cmdUstawMax_Click();
  ASSERT_FALSE(FramesReceived().empty());
  // Seven digits are not cut to six: the frame carries all of them after the command character.
  EXPECT_EQ(FramesReceived()[0], Frame("21234567"));
}

TEST_F(ExchangeTest, ASetThatTimesOutShowsOnlyTheTimeOutText) {
  emulator.SetSilent(true);
  ui::KEY& k = Start(hurrying);
  C("txtMaxVal").SetText("42");
  k.cmdUstawMax_Click();
  // A timeout gives only its own box, with no write error after it.
  EXPECT_EQ(boxes, std::vector<Box>{Info(kTimeout)});
}

TEST_F(ExchangeTest, APortThatDoesNotExistGivesTheCriticalMessageThenAnEmptyBox) {
  // The variable points COM250 at a path that does not exist, so opening the port fails.
  setenv("KONWERTER_COM250", folder_.File("no-such-device").c_str(), 1);
  WriteSettings("ramka=0\r\nmax=000100\r\n", 250);
  // The message comes from the language file, with %1 replaced by the port number.
  WriteFile("set.lng", "[komunikaty]\r\nBrakPortu=Port com%1 nie jest zainstalowany\r\n");
  ui::KEY& k = Start();
  k.cmdOdbierzMax_Click();
  // Reading the maximum, setting it and reading the mode each show the critical box, then an empty
  // information box, and leave the window's state as it was.
  EXPECT_EQ(boxes, (std::vector<Box>{Critical("Port com250 nie jest zainstalowany"), Info("")}));
  boxes.clear();
  k.cmdUstawMax_Click();
  EXPECT_EQ(boxes, (std::vector<Box>{Critical("Port com250 nie jest zainstalowany"), Info("")}));
  EXPECT_EQ(C("txtMaxVal").Text(), "000100");
  boxes.clear();
  k.cmdOdbierzMod_Click();
  EXPECT_EQ(boxes, (std::vector<Box>{Critical("Port com250 nie jest zainstalowany"), Info("")}));
  EXPECT_TRUE(Get<tk::OptionButton>("opModPracy", 0).Value());
  boxes.clear();
  k.cmdWersja_Click();
  // The version query shows only the critical box and leaves its label empty.
  EXPECT_EQ(boxes, (std::vector<Box>{Critical("Port com250 nie jest zainstalowany")}));
  EXPECT_EQ(C("lblWersja").Caption(), "");
  unsetenv("KONWERTER_COM250");
}

// ---- The working mode ----

TEST_F(ExchangeTest, ClickingAnOptionShowsItsChart) {
  Start().lblzdarzenia_Click();
  // The preview as the screen shows it once the repaints asked for are done
  // (QWidget::grab() would paint it afresh), against a chart scaled to it.
  QWidget* preview = C("Image5").widget();
  // Compares the preview's on-screen pixels with a mode's chart scaled to the preview's size. A
  // lower value means the screen looks more like that chart.
  const auto unlike = [&](int number) {
    QCoreApplication::sendPostedEvents();
    QWidget* window = preview->window();
    const QPoint at = preview->mapTo(window, QPoint(0, 0));
    return MeanDifference(
        window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), preview->width(), preview->height())
            .toImage(),
        Chart(number).scaled(preview->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  };
  // Selecting the second option must put Chart(2) into the preview. The screen must also look more
  // like it than like the chart it replaced.
  Select(1);
  EXPECT_EQ(Preview(), Chart(2));
  EXPECT_LT(unlike(2), unlike(1));
  Select(2);
  EXPECT_EQ(Preview(), Chart(3));
  EXPECT_LT(unlike(3), unlike(2));
}

TEST_F(ExchangeTest, ReadingTheModeSelectsItAndItsChart) {
  // Mode '2' in the reply selects the third option and its chart; the only frame sent is the query
  // "0?".
  emulator.SetState('2', '0', "001500", "EMU 1.0");
  ui::KEY& k = Start();
  k.cmdOdbierzMod_Click();
  EXPECT_TRUE(Get<tk::OptionButton>("opModPracy", 2).Value());
  EXPECT_EQ(Preview(), Chart(3));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(FramesReceived(), std::vector<std::string>{Frame("0?")});
}

TEST_F(ExchangeTest, AModeOutsideTheRangeIsShownAndTheSelectionStays) {
  // Mode 5 lies outside the options: its number is shown in a box, and the second option stays
  // selected with its chart.
  emulator.SetRawReply('0', Frame("05"));
  ui::KEY& k = Start();
  Select(1);
  k.cmdOdbierzMod_Click();
  EXPECT_EQ(boxes, std::vector<Box>{Info("5")});
  EXPECT_TRUE(Get<tk::OptionButton>("opModPracy", 1).Value());
  EXPECT_EQ(Preview(), Chart(2));
}

TEST_F(ExchangeTest, AModeReadThatTimesOutKeepsTheSelection) {
  emulator.SetSilent(true);
  ui::KEY& k = Start(hurrying);
  Select(2);
  k.cmdOdbierzMod_Click();
  // A timeout changes neither the selection nor the chart.
  EXPECT_EQ(boxes, std::vector<Box>{Info(kTimeout)});
  EXPECT_TRUE(Get<tk::OptionButton>("opModPracy", 2).Value());
  EXPECT_EQ(Preview(), Chart(3));
}

TEST_F(ExchangeTest, SettingTheModeSendsTheSelectedIndex) {
  ui::KEY& k = Start();
  Select(1);
  k.cmdUstawMod_Click();
  // The selected index goes out as a digit after the command character, then "0?" reads it back.
  EXPECT_EQ(FramesReceived(), (std::vector<std::string>{Frame("01"), Frame("0?")}));
  EXPECT_EQ(emulator.Mode(), '1');
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ExchangeTest, AModeReadBackThatDiffersGivesWriteError) {
  // The read-back "0" differs from the 1 sent, giving a write error; the selection stays as the
  // user left it.
  emulator.SetReadBackOverride('0', "0");
  ui::KEY& k = Start();
  Select(1);
  k.cmdUstawMod_Click();
  EXPECT_EQ(boxes, std::vector<Box>{Info("Błąd zapisu")});
  EXPECT_TRUE(Get<tk::OptionButton>("opModPracy", 1).Value());
}

TEST_F(ExchangeTest, AModeReadBackOutsideTheRangeIsShownThenWriteError) {
  emulator.SetReadBackOverride('0', "7");
  ui::KEY& k = Start();
  k.cmdUstawMod_Click();
  // The out-of-range read-back is shown first, and the write error follows it, in that order.
  EXPECT_EQ(boxes, (std::vector<Box>{Info("7"), Info("Błąd zapisu")}));
}

TEST_F(ExchangeTest, AModeSetThatTimesOutShowsOnlyTheTimeOutText) {
  emulator.SetSilent(true);
  ui::KEY& k = Start(hurrying);
  Select(2);
  k.cmdUstawMod_Click();
  EXPECT_EQ(boxes, std::vector<Box>{Info(kTimeout)});
}

TEST_F(ExchangeTest, TheVersionGoesIntoItsLabelWhateverItIs) {
  emulator.SetState('0', '0', "001500", "KW 2.31");
  ui::KEY& k = Start();
  k.cmdWersja_Click();
  // Whatever text the converter gives is put into the label unchanged.
  EXPECT_EQ(C("lblWersja").Caption(), "KW 2.31");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ExchangeTest, AVersionQueryThatTimesOutShowsTheTextInTheLabel) {
  emulator.SetSilent(true);
  ui::KEY& k = Start(hurrying);
  k.cmdWersja_Click();
  // A version timeout goes into the label, and no box is shown.
  EXPECT_EQ(C("lblWersja").Caption(), kTimeout);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ExchangeTest, TheBannerShowsWhileAReplyIsAwaited) {
  // The exchange blocks the event loop, so the banner is looked at from the
  // clock's wait for the reply; the converter answers then, and the wait
  // lasts until the answer is in.
  testing_support::TestClock clock;
  emulator.SetSilent(true);
  bool seen = false, answered = false;
  // std::exchange returns the old flag, so only the first wait looks at the banner and sends the
  // reply; later waits do nothing.
  clock.on_wait = [&] {
    if (std::exchange(answered, true)) return;
    seen = C("txtTransmisja").Visible();
    emulator.SendRaw(Frame("3EMU 1.0"));
  };
  ui::KEY& k = Start(clock);
  k.cmdWersja_Click();
  EXPECT_TRUE(seen);
  EXPECT_EQ(C("lblWersja").Caption(), "EMU 1.0");
  // Once the reply is in, the banner is hidden again.
  EXPECT_FALSE(C("txtTransmisja").Visible());
}

// ---- The chart window ----

class ChartWindowTest : public ExchangeTest {
 protected:
  // Opens the chart window and, inside its modal loop, records the chart it
  // shows and clicks its label.
  QImage OpenAndClose(ui::KEY& k, std::string* label_text = nullptr) {
    QImage shown;
    // A zero timer runs inside the modal loop that ButtonXP2_Click enters. Clicking Label1 unloads
    // the window, and that lets the click handler return.
    QTimer::singleShot(0, [&] {
      ui::frmWykresy* chart = k.chart_window();
      ASSERT_NE(chart, nullptr);
      ASSERT_NE(chart->form(), nullptr);
      shown = chart->form()->Get<tk::Image>("Image1").Picture();
      // The caption is read only when the caller asks for it.
      if (label_text) *label_text = chart->form()->Find("Label1").Caption();
      chart->form()->Find("Label1").Click();
    });
    k.ButtonXP2_Click();
    return shown;
  }
};

TEST_F(ChartWindowTest, TheChartButtonShowsTheSelectedModesChart) {
  ui::KEY& k = Start();
  std::string label;
  // With no option picked yet, the first mode is selected, so the first chart shows and the window
  // records 1.
  EXPECT_EQ(OpenAndClose(k, &label), Chart(1));
  EXPECT_EQ(label, "Zamknij to okno");
  EXPECT_EQ(k.chart_window()->wykres_id_for_testing(), 1);
  EXPECT_EQ(k.chart_window()->form(), nullptr);  // closed again
  Select(1);
  EXPECT_EQ(OpenAndClose(k), Chart(2));
  // Closing the chart window leaves the main window loaded and its selection unchanged.
  EXPECT_TRUE(form().Loaded());
  EXPECT_TRUE(Get<tk::OptionButton>("opModPracy", 1).Value());
  Select(2);
  EXPECT_EQ(OpenAndClose(k), Chart(3));
}

TEST_F(ChartWindowTest, ANumberOutsideOneToThreeShowsTheFirstChartAndIsCorrected) {
  ui::KEY& k = Start();
  // Each out-of-range number gets a fresh chart window on the same image list.
  for (int id : {0, 4, -1}) {
    ui::frmWykresy chart(Get<tk::ImageList>("ImageList1"));
    chart.WykresId(id);
    QImage shown;
    QTimer::singleShot(0, [&] {
      shown = chart.form()->Get<tk::Image>("Image1").Picture();
      chart.Label1_Click();
    });
    // ShowModal returns once the timer's label click unloads the window.
    chart.ShowModal();
    EXPECT_EQ(shown, Chart(1)) << id;
    // The number is corrected to 1, so opening again without a new number shows the first chart
    // too.
    EXPECT_EQ(chart.wykres_id_for_testing(), 1) << id;
    // Opened again without a new number: the first chart again.
    QTimer::singleShot(0, [&] {
      shown = chart.form()->Get<tk::Image>("Image1").Picture();
      chart.Label1_Click();
    });
    chart.ShowModal();
    EXPECT_EQ(shown, Chart(1)) << id;
  }
  (void)k;
}

TEST_F(ChartWindowTest, TheLabelTextComesFromTheLanguageFile) {
  // An entry in the language file replaces the label's built-in text.
  WriteFile("set.lng", "[wykresy]\r\nzamknij_okno=Close this window\r\n");
  ui::KEY& k = Start();
  std::string label;
  OpenAndClose(k, &label);
  EXPECT_EQ(label, "Close this window");
}

TEST_F(ChartWindowTest, WithoutTheEntryTheLanguageFileGainsIt) {
  ui::KEY& k = Start();
  OpenAndClose(k);
  // Without the entry, showing the window writes the built-in text into the language file.
  EXPECT_EQ(settings::ReadIniValue(folder_.File("set.lng"), "wykresy", "zamknij_okno", "?"),
            "Zamknij to okno");
  // The Formatki section holds only the glowna key afterwards.
  EXPECT_EQ(KeysOf(ReadFile("set.lng"), "Formatki"), std::vector<std::string>{"glowna"});
}

}  // namespace
}  // namespace ui_test
