#pragma once

// Everything a generated contract unit uses.
#include "RO/Arrays.h"
#include "RO/Async.h"
#include "RO/Channel.h"
#include "RO/EventReceiver.h"
#include "RO/EventRepository.h"
#include "RO/Events.h"
#include "RO/Exceptions.h"
#include "RO/Members.h"
#include "RO/Message.h"
#include "RO/Proxy.h"
#include "RO/Registry.h"
#include "RO/Serializer.h"
#include "RO/Server.h"
#include "RO/Types.h"
