#include "assets/AbMgr.h"

AbCore& AbMgr::core() {
    static AbCore instance(AbCore::Rules{});
    return instance;
}
