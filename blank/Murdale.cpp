/*
 * Starts the program with Form1 as its one window and returns the run's status.
 */
#include "Startup.h"
#include "Unit1.h"

int main() { return startup::Run({startup::Window(Form1)}); }
