// The seven marker-trait rule sets.
#pragma once

#include "traits/checked_rules.h"
#include "traits/contiguous_rules.h"
#include "traits/pod_rules.h"
#include "traits/transparent_rules.h"
#include "traits/zeroable_rules.h"
