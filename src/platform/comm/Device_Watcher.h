// Port events watched on the user-interface thread's event loop: the loop wakes when
// bytes arrive (or when a line signal or the end of a transmission is due for a look),
// and the handler runs right there. No thread and no hand-over stand between a reply's
// bytes and the handler that reads them.
//
// A reply is read on the same loop without ever holding it: the bytes are taken as they
// come and the loop sleeps through the rest of the reply's line time on one timer (not a
// wake-up per byte), so that the loop serves everything else meanwhile and the reply is
// handed over whole, once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace comm {

class Serial_Device;

// True when the calling thread runs the application's event loop (an application object
// exists and this is its thread): only there can a Device_Watcher be made.
bool On_Event_Loop_Thread();

class Device_Watcher {
 public:
  // Watches `device` (its event mask set) from now on. `on_events` gets the events found
  // (Ev_ bits) and may close the port, destroying this watcher; `on_failed` runs once when
  // the device fails or goes away, after which nothing more is watched.
  Device_Watcher(Serial_Device& device, std::function<void(uint32_t events)> on_events,
                 std::function<void()> on_failed);
  ~Device_Watcher();
  Device_Watcher(const Device_Watcher&) = delete;
  Device_Watcher& operator=(const Device_Watcher&) = delete;

  // Reads `count` bytes into `buffer` with the device's read rules (Serial_Device::Read:
  // its timeouts, the line time of the rest), without blocking: `on_done`(bytes read,
  // error) runs once, on this loop, when the count is in or the timeouts ended the read
  // (fewer bytes, error 0), or when the device failed or went away (an errno value);
  // `on_failed` follows a failure. When the bytes are there already, `on_done` runs before
  // this returns. Meanwhile received bytes go to the read and `on_events` gets none of
  // them; other events go on as before. `buffer` stays valid until `on_done` runs or the
  // read is dropped. A read still pending is dropped (`on_done` never runs) by a new read,
  // by Drop_Read and by the watcher's end. Loop thread only.
  void Read(void* buffer, uint32_t count, std::function<void(uint32_t done, int error)> on_done);
  void Drop_Read();
  bool Reading() const;

 private:
  struct State;
  std::shared_ptr<State> State_;
};

}  // namespace comm
