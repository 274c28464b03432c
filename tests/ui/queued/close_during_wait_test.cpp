// A close the user asks for while an exchange blocks the window, queued as
// the window system queues it: through Qt's platform interface, whose
// headers are Qt's private ones (this program alone builds against them).

#include <qpa/qwindowsysteminterface.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "support/converter_emulator.h"
#include "toolkit/message_box.h"
#include "ui/ui_test_support.h"

namespace ui_test {
namespace {

constexpr int kPort = 17;
using Queued = QWindowSystemInterface::AsynchronousDelivery;

// Queues a close in steps, as an X event reaches its window: each step is a
// window-system expose whose delivery posts an event that queues the next;
// the last queues the close. Each step takes a pass of the event loop.
class CloseInSteps : public QObject {
 public:
  CloseInSteps(QWindow* window, int steps) : window_(window), steps_(steps) {
    window->installEventFilter(this);
    Next();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose)
      QMetaObject::invokeMethod(this, &CloseInSteps::Next, Qt::QueuedConnection);
    return false;
  }

 private:
  void Next() {
    if (--steps_ > 0) {
      QWindowSystemInterface::handleExposeEvent<Queued>(window_, QRect(QPoint(), window_->size()));
    } else if (steps_ == 0) {
      QWindowSystemInterface::handleCloseEvent<Queued>(window_);
    }
  }

  QWindow* window_;
  int steps_;
};

class CloseDuringWaitTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    emulator.Attach(kPort);
    WriteSettings("ramka=0\r\nmode=0\r\nmax=000100\r\n", kPort);
  }

  // The window shown on the maximum's page with the real boxes; each box
  // that shows, were it only for a moment, is counted, and accepted so that
  // no test can hang on one.
  ui::KEY& StartShown(platform::Clock& clock) {
    emulator.ClearReceived();
    ended = false;
    platform::SetProgramEnding(false);  // a start again after a close
    ui::KEY& k = Start(clock);
    ui::KeyTestPeer::ShowPanel(k, C("picPlik"));
    form().Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form().widget()));
    k.EndProgram = [this] { ended = true; };
    tk::InstallQtMessageBoxSink();
    qApp->installEventFilter(&box_watch_);
    return k;
  }

  // While the exchange's `nth` wait for a reply lasts (1: the first), the
  // user clicks "Odbierz", presses Space on it and closes the window; the
  // close reaches the window in `steps` (CloseInSteps).
  void UserActsDuringWait(testing_support::TestClock& clock, size_t nth, int steps = 1) {
    clock.on_sleep = [this, &clock, nth, steps] {
      if (clock.sleeps.size() != nth) return;
      QWindow* window = form().widget()->windowHandle();
      QWidget* read = C("cmdOdbierzMax").widget();
      const QPointF at = read->mapTo(form().widget(), read->rect().center());
      for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QWindowSystemInterface::handleMouseEvent<Queued>(
            window, at, window->mapToGlobal(at),
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type);
      }
      read->setFocus();
      QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyPress, Qt::Key_Space,
                                                     Qt::NoModifier, QStringLiteral(" "));
      in_steps_ = std::make_unique<CloseInSteps>(window, steps);
    };
  }

  // The frames the converter received, once `sent` have come: the clock
  // counts the frames the program sent, a pause after each.
  std::vector<std::string> FramesReceived(const testing_support::TestClock& clock) {
    std::vector<std::string> frames;
    if (!emulator.WaitForFrames(clock.sleeps.size(), std::chrono::seconds(10))) return frames;
    for (const auto& f : emulator.Frames()) frames.push_back(f.bytes);
    return frames;
  }

  testing_support::ConverterEmulator emulator;
  bool ended = false;

  class BoxWatch : public QObject {
   public:
    int shown = 0;

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
      auto* box = qobject_cast<QMessageBox*>(watched);
      if (box && event->type() == QEvent::Show) {
        ++shown;
        QTimer::singleShot(0, box, &QMessageBox::accept);
      }
      return false;
    }
  } box_watch_;

 private:
  std::unique_ptr<CloseInSteps> in_steps_;
};

// The wait ends in the time-out box: the close takes effect first, whether
// it reaches the window at once or a step later, and no box shows; the
// click and the key start nothing.
TEST_F(CloseDuringWaitTest, AWindowClosedDuringAWaitUnloadsWhenTheWaitEnds) {
  emulator.SetSilent(true);
  for (int steps : {1, 4}) {
    HurryingClock hurrying;
    ui::KEY& k = StartShown(hurrying);
    UserActsDuringWait(hurrying, 1, steps);
    k.cmdOdbierzMax_Click();
    EXPECT_TRUE(ended) << steps;
    EXPECT_FALSE(form().Loaded()) << steps;
    EXPECT_EQ(box_watch_.shown, 0) << steps;
    EXPECT_EQ(FramesReceived(hurrying), std::vector<std::string>{Frame("2?")}) << steps;
  }
}

// A mode set whose read-back is out of range and differs would show two
// boxes. Closed during the set's wait, nothing more goes out; closed during
// the read-back's, the read-back ends; neither way does a box show.
TEST_F(CloseDuringWaitTest, AfterACloseDuringASettingNoBoxShowsAndNothingMoreGoesOut) {
  emulator.SetReadBackOverride('0', "5");
  const std::vector<std::string> set = {Frame("02")}, set_and_read = {Frame("02"), Frame("0?")};
  for (size_t nth : {1u, 2u}) {
    testing_support::TestClock patient;
    ui::KEY& k = StartShown(patient);
    Get<tk::OptionButton>("opModPracy", 2).SetValue(true);
    UserActsDuringWait(patient, nth);
    k.cmdUstawMod_Click();
    EXPECT_TRUE(ended) << nth;
    EXPECT_EQ(box_watch_.shown, 0) << nth;
    EXPECT_EQ(FramesReceived(patient), nth == 1 ? set : set_and_read) << nth;
  }
}

}  // namespace
}  // namespace ui_test
