#include "ui/reception_switch.h"

namespace brindel {

void ReceptionSwitch::startReception() {
  controls_.switchEnabled(controls::kStartButton, controls::kStopButton);
  stopped_ = false;
  controls_.setTimerPeriod(readInteger(controls_.readText(controls::kPeriodBox)));
}

// The timer keeps ticking; each tick sees the flag and returns at once.
void ReceptionSwitch::stopReception() {
  controls_.switchEnabled(controls::kStopButton, controls::kStartButton);
  stopped_ = true;
  controls_.writeText(controls::kHistoryBox, Text());
}

void ReceptionSwitch::applyAlwaysOnTop() {
  controls_.setWindowTopmost(controls_.isChecked(controls::kAlwaysOnTopBox));
}

}  // namespace brindel
