// What a run that was killed left behind, cleared at the next start: the temporaries of the
// saves it had under way, wherever they were written, and the EPS files its imports had
// converted into the home folder's temporary folder. Only one copy of the program runs, so
// nothing found there is in use. The recovery copies' own parts go with the recovery.
#pragma once

namespace kelvane {

// Clears what killed runs left, then notes this run's saves in the recovery folder, so that
// the next start after a kill finds their temporaries.
void RemoveLeftoversOfKilledRuns();

} // namespace kelvane
