#pragma once

class QProcess;

// Asks a child program to end, kills it when it has not ended within five seconds, and waits for it.
void stopProcess(QProcess& process);
