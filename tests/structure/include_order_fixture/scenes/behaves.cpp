// A builder with a behaviour of its own.
#include "platform/engine.h"
class Spinner : public engine::Component {};
