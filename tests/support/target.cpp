#include "support/target.h"

#include <cstdio>
#include <cstdlib>

const TestTarget& CurrentTarget() {
    static const TestTarget target = [] {
        const char* wanted = std::getenv("MOX_TEST_TARGET");
        if (!wanted || wanted == std::string(MOX_OWN_TARGET)) return TestTarget{MOX_OWN_TARGET, MOX_STUB, MOX_PROGRAM, {}};
        if (wanted != std::string(MOX_OTHER_TARGET) || std::string(MOX_OTHER_EMULATOR).empty()) {
            std::fprintf(stderr, "MOX_TEST_TARGET=%s: this build runs %s, and %s only with its emulator\n", wanted,
                         MOX_OWN_TARGET, MOX_OTHER_TARGET);
            std::exit(2);
        }
        return TestTarget{MOX_OTHER_TARGET, MOX_OTHER_STUB, MOX_OTHER_PROGRAM, {MOX_OTHER_EMULATOR}};
    }();
    return target;
}
