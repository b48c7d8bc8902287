#pragma once
// The hand-over from the start-up window to the main window, kept apart from both so that
// neither window knows the other.

class frmAbertura;
class frmPrincipal;

// Shows the main window (created on first use, taking the start-up window's single-instance
// lock) and lets the start-up window go; returns the main window.
frmPrincipal *AbrePrincipal(frmAbertura *abertura);
