// The lists that a game server loads at its start.

#include "services/backend/Route.h"

namespace local_backend {
namespace {

// A member pointer as template argument turns each list into a plain function of its own, which
// the route table can name directly.
template <MasterList MasterData::* list>
JsonValue List(const Call& call) {
    // Reads the list from the call's master data at request time, so nothing is kept between
    // calls.
    return WithData((call.master.*list).Rows());
}

}  // namespace

Routes MasterDataRoutes() {
    return {
        {"POST", "internal/item/list", Access::SharedKey, List<&MasterData::items>},
        {"POST", "internal/skill/list", Access::SharedKey, List<&MasterData::skills>},
        {"POST", "internal/statistics/list", Access::SharedKey, List<&MasterData::statistics>},
        {"POST", "internal/proficiencies/list", Access::SharedKey, List<&MasterData::proficiencies>},
        {"POST", "internal/quest/list", Access::SharedKey, List<&MasterData::quests>},
    };
}

}  // namespace local_backend
