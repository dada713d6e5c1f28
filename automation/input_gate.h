#pragma once
// The person at the desk and Brindel share one keyboard and one front window. Low-level hooks,
// on a thread of their own, see every key and mouse event before any window does: they tell
// when the person last used their keyboard or mouse, and while Brindel holds the front for a
// key of its own, they keep the person's keys from the client and Brindel's keys from any
// window but the client.

#include <windows.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace brindel {

// Brindel's own injected keys carry this in their extra information (keybd_event, SendInput),
// so the hooks tell them from the person's; held keys given back carry kReplayedKeyMark.
inline constexpr ULONG_PTR kOwnKeyMark = 0xB81D0001;
inline constexpr ULONG_PTR kReplayedKeyMark = 0xB81D0002;

class InputGate {
 public:
  // Installs the hooks on a thread of their own; without them (refused) the gate lets every
  // key through and the person counts as idle.
  InputGate();
  ~InputGate();
  InputGate(const InputGate&) = delete;
  InputGate& operator=(const InputGate&) = delete;

  // Milliseconds since the person's last key or mouse event (none of Brindel's own).
  std::uint32_t personIdleMs() const;

  // From here until release: the person's keys are held back, and each of Brindel's own key
  // presses goes down only while the top-level window target is the foreground window (once
  // one is held back, every later one of the hold is too, so a chord never arrives without its
  // modifier). A release goes up wherever its press went down.
  void hold(HWND target);
  bool holding() const;
  // How many of Brindel's own key presses were held back since hold.
  int ownKeysHeldBack() const;
  // Ends the hold. The person's held keys go again, in order, to the window in front, unless
  // that is the target still: the person did not type them for it, and they are dropped.
  void release();

  LRESULT onKey(WPARAM message, const KBDLLHOOKSTRUCT& key);
  void onPersonsInput();

 private:
  struct HeldKey {
    DWORD key;
    DWORD scan;
    DWORD flags;
  };
  void run();
  bool passesOwnKey(const KBDLLHOOKSTRUCT& key);
  void giveBack(const std::vector<HeldKey>& keys) const;

  mutable std::mutex mutex_;
  HWND target_ = nullptr;  // while holding
  int ownHeldBack_ = 0;
  std::array<bool, 256> ownDown_{};  // Brindel's own presses let through, until their release
  std::vector<HeldKey> held_;
  DWORD personsLastInput_ = 0;
  DWORD threadId_ = 0;
  std::thread thread_;
};

}  // namespace brindel
