#include "driver/ScreenFill.h"

// In a browser the page scales the canvas to the window, 4:3 and centred (web/page.css).

void ChooseScreenScaling() {}

void CoverScreenWithoutWindowManager() {}
