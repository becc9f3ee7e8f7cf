#include "ui/KestrovaMain.h"
