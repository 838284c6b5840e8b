/*
 * Runs the program on its single drawing window; the run's status becomes the exit code.
 */
#include "Startup.h"
#include "UDesenha.h"

int main() { return startup::Run({startup::Window(frmDesenho)}); }
