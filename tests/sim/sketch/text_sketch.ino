// A sketch as a firmware author writes one: text through Print (F()
// strings, numbers, String), a box, then a slow loop. Built with
// -DUSE_SPI_LIBRARY it uses the SPI library, with -DFORGET_RESET it never
// pulses RES, with -DREDRAW_IN_LOOP it sends its frame again and again.
#include "tiny_pcd8544.h"

#ifdef USE_SPI_LIBRARY
TinyPcd8544 lcd(5, 4, 3);
#else
TinyPcd8544 lcd(7, 6, 5, 4, 3);
#endif

#ifdef FORGET_RESET
const bool kReset = false;
#else
const bool kReset = true;
#endif

void setup() {
    Serial.begin(9600);
    lcd.begin(60, 4, kReset);
    lcd.print(F("Hi "));
    lcd.println(42);
    lcd.print(255, HEX);
    lcd.print(' ');
    lcd.println(String("ab") + 'c');
    lcd.print(-3.14159, 3);
    lcd.fillRect(60, 24, 24, 24);
    lcd.display();
    Serial.println(F("drawn"));
}

void loop() {
#ifdef REDRAW_IN_LOOP
    lcd.display();
#else
    delay(250);
#endif
}
