#pragma once
// A GPS receiver's output over two seconds, as a 4800-baud receiver sends it: a fix, the
// satellites in use and in view, the recommended minimum and the course, each sentence
// with its checksum and CR LF, one right after the other.
#include <string>
#include <vector>

inline const std::vector<std::string> kGpsSentences = {
    "$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,*76\r\n",
    "$GPGSA,A,3,10,07,05,02,29,04,08,13,,,,,1.72,1.03,1.38*0A\r\n",
    "$GPGSV,3,1,11,10,63,137,17,07,61,098,15,05,59,290,20,08,54,157,30*70\r\n",
    "$GPGSV,3,2,11,02,39,223,19,13,28,070,17,26,23,252,,04,14,186,14*79\r\n",
    "$GPGSV,3,3,11,29,09,301,24,16,09,020,,36,,,*76\r\n",
    "$GPRMC,092750.000,A,5321.6802,N,00630.3372,W,0.02,31.66,280511,,,A*43\r\n",
    "$GPGGA,092751.000,5321.6802,N,00630.3371,W,1,8,1.03,61.7,M,55.3,M,,*75\r\n",
    "$GPGSA,A,3,10,07,05,02,29,04,08,13,,,,,1.72,1.03,1.38*0A\r\n",
    "$GPRMC,092751.000,A,5321.6802,N,00630.3371,W,0.06,31.66,280511,,,A*45\r\n",
    "$GPVTG,31.66,T,,M,0.06,N,0.11,K,A*09\r\n",
};
