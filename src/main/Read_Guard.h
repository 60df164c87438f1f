// Whether a read from the controller waits or runs. While one does, what the read will
// overwrite on the pages is not to be edited and Transmit not to be asked: an edit made
// then would be replaced by the controller's value without a word, and a write asked then
// would send the controller's values instead of what the page showed.
#pragma once

class Controller_Link;

// A Receive of the Configuration or Calibration page or a loader entry (whose end reads
// every block again) asked and not yet served, or the running script between its reception
// status's start and end (a read request's script, the connect script's block reads), or
// the loader entry's script; or a Load asked and not yet served, which fills the page from
// its file; or a write of the whole configuration running (from the building of its list to
// its end). False without a connection: a dropped link ends every read and write.
// Reads the request queue and the script of Link; user-interface thread only.
bool Read_In_Progress(const Controller_Link& Link);
