/*
 * Starts the program by passing its arguments to ui::RunKonwerter and returning that result as the
 * exit status.
 */
#include "ui/app.h"

int main(int argc, char** argv) { return ui::RunKonwerter(argc, argv); }
