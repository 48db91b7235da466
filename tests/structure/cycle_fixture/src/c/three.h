#pragma once
// The loop's last folder, whose source closes it.
