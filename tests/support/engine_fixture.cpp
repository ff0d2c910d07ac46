#include "support/engine_fixture.hpp"
