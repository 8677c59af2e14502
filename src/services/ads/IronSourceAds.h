#pragma once
// A second ad manager kept in the scene for the ad mediation's adapters; it holds no data and
// does nothing: every video goes through MaxAds.
#include "foundation/SingletonDontDestroy.h"

namespace slowshot {

class IronSourceAds : public SingletonDontDestroy<IronSourceAds> {};

} // namespace slowshot
