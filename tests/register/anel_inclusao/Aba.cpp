#include "Aba.h"
#include "Janela.h"
