#include "platform/comm/Device_Watcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>

#include "platform/comm/Serial_Device.h"

namespace comm {

namespace {
// Sets of events taken in one wake-up at most, so that a flood cannot hold the loop.
constexpr int Looks_Per_Wake = 4;
}  // namespace

bool On_Event_Loop_Thread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// Shared with the loop's callbacks, so that a handler that destroys the watcher (the port
// closed from inside it) leaves them nothing to touch but this state.
struct Device_Watcher::State {
  Serial_Device* Device = nullptr;
  std::function<void(uint32_t)> On_Events;
  std::function<void()> On_Failed;
  QSocketNotifier* Notifier = nullptr;
  QTimer* Look_Again = nullptr;
  bool Alive = true;

  // The read in progress and the one timer of its waits: a timer descriptor, since the
  // line time of a reply is kept to the microsecond (a loop timer rounds to whole
  // milliseconds, which would lengthen every poll). -1: none could be made, and reads
  // block as Serial_Device::Read does.
  bool Reading = false;
  bool Arrivals_Off = false;   // the read sleeps through its line time
  std::function<void(uint32_t, int)> On_Read_Done;
  int Read_Timer_Fd = -1;
  bool Read_Timer_Armed = false;
  QSocketNotifier* Read_Timer = nullptr;

  // Takes what the device has to report now, hands it on, and keeps the next look on time.
  static void Check(const std::shared_ptr<State>& self) {
    // Looks again after each set of events: bytes that came while the handler read are
    // taken now, and what woke nobody is drained, so the loop is not woken for it later.
    // While a read sleeps through its line time arrivals report nothing, but a hang-up
    // does: it is taken here (never left to wake the loop again and again).
    for (int look = 0; look < Looks_Per_Wake && self->Alive; ++look) {
      uint32_t events = 0;
      const Wait_Result result = self->Device->Wait_Event_For(-1, 0, &events);
      if (result == Wait_Result::Failed) {
        // A read in progress ends first, so that its handler learns of the failure.
        if (self->Reading) Step_Read(self, true);
        if (!self->Alive) return;
        self->Stop();
        if (self->On_Failed) self->On_Failed();
        return;
      }
      if (result != Wait_Result::Event) break;
      bool sleeping = false;
      if (self->Reading && (events & Ev_Rx_Char)) {
        events &= ~Ev_Rx_Char;
        Step_Read(self, false);
        if (!self->Alive) return;   // its handler closed the port
        // The read sleeps through the rest of its line time: its timer takes the next
        // step, and another look now could only find what its step takes then.
        sleeping = self->Reading && self->Arrivals_Off;
      }
      if (events && self->On_Events) self->On_Events(events);
      if (sleeping) break;
    }
    if (!self->Alive) return;   // a handler closed the port
    const int interval = self->Device->Watch_Interval_Ms();
    if (interval < 0) {
      self->Look_Again->stop();
    } else if (!self->Look_Again->isActive() || self->Look_Again->interval() != interval) {
      self->Look_Again->start(interval);
    }
  }

  // One step of the read: takes the bytes there now, then ends the read or waits for its
  // line time (arrivals wake nobody meanwhile) or for the next arrival. On a device found
  // failed, a read that is not whole ends with the failure. Arrivals are turned off and on
  // at the device rather than by the loop's notifier, whose every change wakes the loop.
  static void Step_Read(const std::shared_ptr<State>& self, bool device_failed) {
    uint32_t done = 0;
    int error = 0;
    const Read_Step step = self->Device->Continue_Read(&done, &error);
    switch (step.What) {
      case Read_Step::Next::Done:
        Finish_Read(self, done, 0);
        return;
      case Read_Step::Next::Failed:
        Finish_Read(self, done, error != 0 ? error : EIO);
        return;
      case Read_Step::Next::Line_Time:
      case Read_Step::Next::Arrival:
        if (device_failed) {
          Finish_Read(self, done, EIO);
          return;
        }
        self->Watch_Arrivals(step.What == Read_Step::Next::Arrival);
        self->Arm_Read_Timer(step.Wait_Ns);
        return;
    }
  }

  static void Finish_Read(const std::shared_ptr<State>& self, uint32_t done, int error) {
    auto on_done = std::move(self->On_Read_Done);
    self->End_Read();
    if (on_done) on_done(done, error);
  }

  // The read's timer: its wait is over.
  static void Read_Timer_Fired(const std::shared_ptr<State>& self) {
    uint64_t expirations = 0;
    ssize_t r = ::read(self->Read_Timer_Fd, &expirations, sizeof expirations);
    (void)r;
    self->Read_Timer_Armed = false;   // a timer that ran out is disarmed by itself
    if (!self->Reading) return;
    Step_Read(self, false);
    // The reply handed over: what came meanwhile is looked at in this same wake-up, not
    // in one of its own.
    if (self->Alive && !self->Reading) Check(self);
  }

  // Arms the read's timer for `ns` from now; a negative time disarms it (a timer that is
  // not armed is left alone: each poll's reply ends by its timer, and costs no call more).
  void Arm_Read_Timer(int64_t ns) {
    if (ns < 0 && !Read_Timer_Armed) return;
    Read_Timer_Armed = ns >= 0;
    itimerspec spec{};
    if (ns >= 0) {
      if (ns == 0) ns = 1;   // all zero would disarm it
      spec.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
      spec.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
    }
    timerfd_settime(Read_Timer_Fd, 0, &spec, nullptr);
  }

  void Watch_Arrivals(bool on) {
    if (Arrivals_Off == !on) return;
    Arrivals_Off = !on;
    // A device that went away fails here too; the next look finds it.
    Device->Watch_Arrivals(on);
  }

  void End_Read() {
    if (!Reading) return;
    Reading = false;
    On_Read_Done = nullptr;
    Arm_Read_Timer(-1);
    if (Alive) Watch_Arrivals(true);
  }

  void Stop() {
    End_Read();
    Alive = false;
    if (Notifier) {
      Notifier->setEnabled(false);
      Notifier->deleteLater();   // its signal may be running right now
      Notifier = nullptr;
    }
    if (Look_Again) {
      Look_Again->stop();
      Look_Again->deleteLater();
      Look_Again = nullptr;
    }
    if (Read_Timer) {
      Read_Timer->setEnabled(false);   // before its descriptor goes
      Read_Timer->deleteLater();
      Read_Timer = nullptr;
    }
    if (Read_Timer_Fd >= 0) ::close(Read_Timer_Fd);
    Read_Timer_Fd = -1;
  }
};

Device_Watcher::Device_Watcher(Serial_Device& device, std::function<void(uint32_t)> on_events,
                               std::function<void()> on_failed)
    : State_(std::make_shared<State>()) {
  State_->Device = &device;
  State_->On_Events = std::move(on_events);
  State_->On_Failed = std::move(on_failed);
  State_->Notifier = new QSocketNotifier(device.Watch_Descriptor(), QSocketNotifier::Read);
  State_->Look_Again = new QTimer;
  std::weak_ptr<State> weak = State_;
  auto check = [weak] {
    if (auto self = weak.lock()) State::Check(self);
  };
  QObject::connect(State_->Notifier, &QSocketNotifier::activated, State_->Notifier, check);
  QObject::connect(State_->Look_Again, &QTimer::timeout, State_->Look_Again, check);
  State_->Read_Timer_Fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (State_->Read_Timer_Fd >= 0) {
    State_->Read_Timer = new QSocketNotifier(State_->Read_Timer_Fd, QSocketNotifier::Read);
    QObject::connect(State_->Read_Timer, &QSocketNotifier::activated, State_->Read_Timer, [weak] {
      if (auto self = weak.lock()) State::Read_Timer_Fired(self);
    });
  }
  // Events that came before the watch began are looked at once the loop runs.
  QTimer::singleShot(0, State_->Notifier, check);
  const int interval = device.Watch_Interval_Ms();
  if (interval >= 0) State_->Look_Again->start(interval);
}

Device_Watcher::~Device_Watcher() { State_->Stop(); }

void Device_Watcher::Read(void* buffer, uint32_t count,
                          std::function<void(uint32_t done, int error)> on_done) {
  const std::shared_ptr<State> self = State_;
  self->End_Read();
  if (!self->Alive) {
    // The watch ended with a failed device.
    if (on_done) on_done(0, EIO);
    return;
  }
  if (self->Read_Timer_Fd < 0) {
    uint32_t done = 0;
    int error = 0;
    const bool ok = self->Device->Read(buffer, count, &done, &error);
    if (on_done) on_done(done, ok ? 0 : (error != 0 ? error : EIO));
    return;
  }
  self->Reading = true;
  self->On_Read_Done = std::move(on_done);
  self->Device->Begin_Read(buffer, count);
  State::Step_Read(self, false);
}

void Device_Watcher::Drop_Read() { State_->End_Read(); }

bool Device_Watcher::Reading() const { return State_->Reading; }

}  // namespace comm
