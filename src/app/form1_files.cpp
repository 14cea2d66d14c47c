// Picture files and bitmap import.
#include "app/form1.h"

namespace vitrolux {

void TForm1::Bouton_SAVEClick() {}
void TForm1::LedButton3Click() {}
void TForm1::Load_ImageClick() {}

}  // namespace vitrolux
