/*
 * Storage for the one pool the whole class shares, empty until assigned.
 */
#include "track/Coin.h"

std::unique_ptr<Pooler> Coin::coinPool;
