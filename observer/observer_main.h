// library_observer's whole program: prints every observation of every
// group, one "name: value" line each, and exits with 0 (2 for arguments).
#ifndef OBSERVER_OBSERVER_MAIN_H_INCLUDED
#define OBSERVER_OBSERVER_MAIN_H_INCLUDED

int observerMain(int argc, const char* argv[]);

#endif // OBSERVER_OBSERVER_MAIN_H_INCLUDED
