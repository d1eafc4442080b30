#include "support/fixture.h"
#include "ui/cards/card_heights.h"
