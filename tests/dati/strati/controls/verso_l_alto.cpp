// A control that reaches up into the shared layer: the layer check must reject this tree.
#include "common/grafica.h"
