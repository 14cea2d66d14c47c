// PulseView session files (.sr) read through libsigrok, for the replay.
#pragma once

namespace vitrolux {

// Makes CaptureFile open session files through libsigrok.
void useSigrokSessions();

}  // namespace vitrolux
