// The timed scroll.
#include "app/form1.h"

namespace vitrolux {

void TForm1::Timer1Timer() {}
void TForm1::JoyStick1Down() {}
void TForm1::On_Off_ScrollDown() {}
void TForm1::On_Off_ScrollUp() {}
void TForm1::Vitesse_ScrollChanged() {}

}  // namespace vitrolux
