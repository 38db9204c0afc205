// The groups of observations, in the order they are printed. Each group runs
// in children of its own, so a crash in one leaves the others as they are.
#ifndef OBSERVER_GROUPS_H_INCLUDED
#define OBSERVER_GROUPS_H_INCLUDED

#include "recorder.h"

#include <vector>

namespace observer {

void observeVersion(Recorder& recorder);
void observeStreamWriter(Recorder& recorder);
void observeWriterPrecision(Recorder& recorder);
void observeOldWriters(Recorder& recorder);
void observeCharReader(Recorder& recorder);
void observeOldReader(Recorder& recorder);
void observeValueToString(Recorder& recorder);
void observeConversions(Recorder& recorder);
void observeComparisons(Recorder& recorder);
void observePath(Recorder& recorder);
void observeIterators(Recorder& recorder);
void observeEditing(Recorder& recorder);
void observeExceptions(Recorder& recorder);

const std::vector<Group>& groups();

} // namespace observer

#endif // OBSERVER_GROUPS_H_INCLUDED
