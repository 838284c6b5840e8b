/*
 * Runs the program with two windows; the main one is listed first because it is created first.
 */
#include "Startup.h"
#include "UAdicionaUniver.h"
#include "Unit1.h"

int main() { return startup::Run({startup::Window(Form1), startup::Window(frmAdicionaUniver)}); }
