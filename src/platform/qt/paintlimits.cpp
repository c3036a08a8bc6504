#include "platform/qt/paintlimits.h"

#include <QtCore/QThreadPool>
#include <QtGui/QPixmapCache>

namespace plat {

void InstallPaintLimits() {
  QPixmapCache::setCacheLimit(kPixmapCacheKb);
  // Nothing of ours runs on the global pool; a large fill still splits over two threads.
  if (QThreadPool* pool = QThreadPool::globalInstance(); pool && pool->maxThreadCount() > kPaintThreads)
    pool->setMaxThreadCount(kPaintThreads);
}

}  // namespace plat
