#pragma once
// The hand-over from the start-up window to the main window, kept apart from both so that
// neither window knows the other.

class frmAbertura;
class frmPrincipal;

// Shows the main window (created on first use, taking the start-up window's single-instance
// lock) and lets the start-up window go; returns the main window.
frmPrincipal *AbrePrincipal(frmAbertura *abertura);

// Builds the main window, hidden, while the splash is up (taking the single-instance lock), and
// does ahead what its load reads and its first show draws, so that the splash's second hides
// that work; AbrePrincipal then loads and shows it.
void PreparaPrincipal(frmAbertura *abertura);
