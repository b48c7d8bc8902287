#include "Meio.h"
#include "Aba.h"
