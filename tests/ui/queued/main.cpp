// The window tests' own start: a QApplication on the offscreen platform.
#include "ui/main.cpp"
