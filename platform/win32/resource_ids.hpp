// Numbers of the resources in the program file (data/windows/Corvalin.rc.in)
// that the backend loads. Plain macros: the resource compiler reads this too.
#pragma once

// The program's icon; a program built without it (a test) has none.
#define CORVALIN_ICON 1
