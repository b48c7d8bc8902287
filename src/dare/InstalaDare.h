#pragma once
// Hangs the payment slip on the declaration list's "DARE" button.

void InstalaDare();
