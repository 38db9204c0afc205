// The runner's exit statuses are the model's (model/summary.h).
#ifndef CONFORMANCE_EXIT_STATUS_H_INCLUDED
#define CONFORMANCE_EXIT_STATUS_H_INCLUDED

#include "model/summary.h"

#endif // CONFORMANCE_EXIT_STATUS_H_INCLUDED
