#pragma once
#include "Meio.h"
