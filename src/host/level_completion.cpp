#include "host/level_completion.h"

#include "host/level_lists.h"

namespace pelverine::host {

void recordCompletion(MainStorage& main, int level) {
  MainFields& fields = main.fields();
  addLevelOnce(fields.DeleteCheckArray, level);
  main.put("DeleteCheckArray", fields.DeleteCheckArray);
  fields.completed.markCompleted(level);
  main.putCompleted();
  fields.levels_completed_totally = fields.completed.count();
  main.putCompletedCount();
  main.save();
}

}  // namespace pelverine::host
