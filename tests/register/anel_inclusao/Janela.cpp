#include "Janela.h"
