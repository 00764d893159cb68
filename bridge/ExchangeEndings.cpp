#include "bridge/ExchangeEndings.h"

// One instance for the whole process, created on the first call.
ExchangeEndings& ExchangeEndings::shared() {
    static ExchangeEndings* endings = new ExchangeEndings;
    return *endings;
}
