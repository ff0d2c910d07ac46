#pragma once


class ContentCatalog;

namespace content {

// The boss's looks: `bossNormal`, `bossAngry`, `bossChay`, `boss25`, `boss50`, `boss75`, `bossDie`
// (each a painted skin for the body's skin slot) and what never changes (`bossEyes`, `bossFeatures`, the
// x-ray `skeleton` and its `skeletonFlesh` glow).
void AddBossMaterials(ContentCatalog& catalog);

}  // namespace content
